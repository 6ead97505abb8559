#include "ui/rewards/air_drop_dlg.h"

#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/statistics.h"
#include "ui/kit/tween_components.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

constexpr eng::Color kDim{6, 12, 30, 170};
constexpr eng::Color kInk{34, 48, 74};
constexpr eng::Color kWhite{255, 255, 255};

}  // namespace

const char* AirDropBoxDlg::describe(AirDropType type) {
    switch (type) {
        case AirDropType::FourPlane:
            return "4 Airplanes";
        case AirDropType::FiveMultipleEarning:
            return "Bonus x 5 for 60 seconds";
        case AirDropType::None:
            break;
    }
    return "";
}

void AirDropBoxDlg::awake() {
    if (!dlgAction) dlgAction = owner().get<DlgAction>();
}

void AirDropBoxDlg::onEnable() {
    closing_ = false;
    if (dlgAction) dlgAction->Show();
    // The prize of this showing, fixed now: either of the two, evenly.
    _airDropType = random().range(0, 2) == 0 ? AirDropType::FourPlane : AirDropType::FiveMultipleEarning;
    AdvertiseMgr::Instance().SetAirDropDlg(_airDropType);
    if (describeText) describeText->text = describe(_airDropType);
    if (prizeImage) prizeImage->sprite = _airDropType == AirDropType::FourPlane ? "crate" : "icon_speed";
    videoSub_ = ScopedEvent<EventCode, bool>(AdControl::Instance().eventDic(), EventCode::AirDropFree,
                                             Callback<bool>([this](bool ok) { VedioCallBack(ok); }));
    AdsManager::Instance().ShowMRecAds();
}

void AirDropBoxDlg::onDisable() {
    videoSub_.reset();
    AdsManager::Instance().HideMRecAds();
}

void AirDropBoxDlg::Btn_OnGetAwardClick() {
    if (closing_) return;
    if (!AirBoxMgr::Instance().ClaimAirDrop(kJewelPrice, handOut()).ok()) {
        showNotEnoughGems();
        return;
    }
    granted();
    StatisticsData::SendData(StatisticsID::BuyAirdropBoxByDiamond);
}

void AirDropBoxDlg::Btn_OnVedioClick() {
    if (closing_) return;
    AdControl::Instance().ShowAd(AdLocation::AirDropFree);
    if (auto* ui = UIMgr::Instance()) ui->ShowTip(UITipId::WaitingTip);
    StatisticsData::SendData(StatisticsID::BuyAirdropBoxByVedio);
}

void AirDropBoxDlg::VedioCallBack(bool isSuccess) {
    if (closing_) return;
    if (isSuccess) {
        AirBoxMgr::Instance().ClaimAirDrop(0, handOut());
        granted();
    } else
        close();  // the box is gone and so is its prize
}

void AirDropBoxDlg::Btn_OnCloseClick() {
    if (!closing_) close();
}

std::function<void()> AirDropBoxDlg::handOut() const {
    // The ad manager hands out the prize of the open dialog: the crates, or the five-fold earnings.
    return [type = _airDropType] {
        AdvertiseMgr::Instance().SetAirDropDlg(type);
        AdvertiseMgr::Instance().AirDropAwardCB();
    };
}

void AirDropBoxDlg::granted() {
    closing_ = true;
    const AirDropType type = _airDropType;
    if (dlgAction)
        dlgAction->Hide(false);
    else
        owner().setActive(false);
    if (auto* fx = UIEffectMgr::Instance()) fx->CreateAirDropAwardHint(type);
}

void AirDropBoxDlg::close() {
    closing_ = true;
    if (dlgAction)
        dlgAction->Hide(false);
    else
        owner().setActive(false);
}

eng::SceneObject& buildAirDropDialog(eng::SceneObject& uiRoot) {
    eng::SceneObject& o = eng::uiElement(uiRoot, "AirDropBoxDlg");
    eng::rectOf(o).stretch();
    o.setActive(false);
    o.add<eng::SortingBand>(layers::kDialog);
    ui::rect(o, kDim);
    eng::SceneObject& panel = eng::uiElement(o, "Panel");
    ui::place(panel, ui::centered(0, 0, 600, 660));
    ui::image(panel, "panel");
    o.add<NewUIDlg>(UIDlgId::AirDropBoxDlg);
    DlgAction& action = o.add<DlgAction>();
    action.target = &panel;
    AirDropBoxDlg& d = o.add<AirDropBoxDlg>();
    d.dlgAction = &action;

    auto& title = ui::labelChild(panel, "Title", "Air Drop!", 48, ui::centered(0, -260, 540, 64), kInk, true);
    title.outline = {0, 0, 0, 0};
    eng::SceneObject& glow = eng::uiElement(panel, "Glow");
    ui::place(glow, ui::centered(0, -90, 250, 250));
    ui::rect(glow, eng::Color{255, 222, 90, 90}, 125).raycastTarget = false;
    eng::SceneObject& prize = eng::uiElement(panel, "Prize");
    ui::place(prize, ui::centered(0, -90, 180, 180));
    d.prizeImage = &ui::image(prize, "crate");
    d.prizeImage->preserveAspect = true;
    d.prizeImage->raycastTarget = false;
    d.describeText = &ui::labelChild(panel, "Describe", "", 36, ui::centered(0, 60, 540, 56), kInk, true);
    d.describeText->outline = {0, 0, 0, 0};

    AirDropBoxDlg* self = &d;
    eng::Button& pay = ui::button(panel, "JewelButton", "button_blue", "", ui::centered(-140, 190, 240, 96),
                                  [self] { self->Btn_OnGetAwardClick(); });
    eng::SceneObject& gem = eng::uiElement(pay.owner(), "Gem");
    ui::place(gem, ui::at({0, 0.5f}, 30, 0, 60, 60));
    ui::image(gem, "gem").raycastTarget = false;
    ui::labelChild(pay.owner(), "Label", std::to_string(AirDropBoxDlg::kJewelPrice), 40,
                   ui::centered(30, -2, 120, 80), kWhite, true)
        .raycastTarget = false;
    eng::Button& video = ui::button(panel, "VedioButton", "button_orange", "",
                                    ui::centered(140, 190, 240, 96), [self] { self->Btn_OnVedioClick(); });
    eng::SceneObject& icon = eng::uiElement(video.owner(), "VideoIcon");
    ui::place(icon, ui::at({0, 0.5f}, 20, 0, 64, 64));
    ui::image(icon, "icon_video").raycastTarget = false;
    icon.add<VedioButtonAnimation>();
    ui::labelChild(video.owner(), "Label", "Free", 38, ui::centered(30, -2, 140, 80), kWhite, true)
        .raycastTarget = false;
    ui::button(panel, "CloseButton", "icon_close", "", ui::centered(262, -292, 72, 72),
               [self] { self->Btn_OnCloseClick(); });

    return o;
}

}  // namespace vx
