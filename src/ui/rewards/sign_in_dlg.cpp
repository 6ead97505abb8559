#include "ui/rewards/sign_in_dlg.h"

#include <string>

#include "core/common.h"
#include "core/game_session.h"
#include "core/params.h"
#include "presentation/art/palette.h"
#include "progression/sign_in_mgr.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/statistics.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

// ---- One day ----

void SignInItem::start() {
    _type = CurrencyType::Jewel;
    if (daysText) daysText->text = "Day " + std::to_string(days);
    if (goldText) goldText->text = "x" + std::to_string(goldNum);
    Refresh();
}

void SignInItem::Refresh() {
    const SignInMgr& mgr = SignInMgr::Instance();
    const int d = mgr.days();
    ui::setShown(selectGo, days == d);
    ui::setShown(mask, days < d || (days == d && mgr.GetState()));
}

// ---- The dialog ----

void SignInDlg::awake() {
    if (!dlgAction) dlgAction = owner().get<DlgAction>();
}

void SignInDlg::onEnable() {
    _videoPending = false;
    // A game left running past midnight sees the new day when the calendar opens, not only at start-up;
    // the day test itself never pays a day twice.
    SignInMgr::Instance().InitData();
    if (dlgAction) dlgAction->Show();
    Refresh();
    _videoSub =
        ScopedEvent<EventCode, bool>(AdControl::Instance().eventDic(), EventCode::LoginSignIn,
                                     AdControl::EventBus::CallbackType([this](bool ok) { AndroidCB(ok); }));
    AdsManager::Instance().ShowMRecAds();
}

void SignInDlg::onDisable() {
    _videoSub.reset();
    AdsManager::Instance().HideMRecAds();
}

void SignInDlg::Refresh() {
    for (SignInItem* item : itemList) item->Refresh();
    const bool taken = SignInMgr::Instance().GetState();
    ui::setShown(signInGo, !taken);
    ui::setShown(doubleGetGo, !taken);
    ui::setShown(hintGo, taken);
}

void SignInDlg::Btn_OnSignInClick() {
    if (SignInMgr::Instance().GetState()) return;
    GetAward(1);
    StatisticsData::SendData(StatisticsID::SignIn);
}

void SignInDlg::Btn_OnDooubleAwardClick() {
    if (SignInMgr::Instance().GetState()) return;
    _videoPending = true;
    AdControl::Instance().ShowAd(AdLocation::LoginSignIn);
    // The result may already have come back (a local network set to answer at once).
    if (_videoPending && isActiveAndEnabled())
        if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(UITipId::WaitingTip, nullptr);
}

void SignInDlg::AndroidCB(bool isSuccess) {
    // One doubled claim per video asked for and watched to the end.
    if (!isSuccess || !_videoPending) return;
    _videoPending = false;
    if (SignInMgr::Instance().GetState()) return;
    GetAward(kDoubleMultiple);
}

void SignInDlg::GetAward(int multiple) {
    const Reward reward = SignInMgr::Instance().Claim(multiple);
    if (!reward.ok()) return;
    const int64_t amount = reward.amountOf(CurrencyType::Jewel);
    Refresh();
    if (multiple == 1) {
        if (UIEffectMgr* fx = UIEffectMgr::Instance())
            fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Jewel);
    } else if (UIMgr* ui = UIMgr::Instance()) {
        const VedioAwardInfo info{jewelIcon, "Gems x " + Common::ConvertIntToString(amount),
                                  VedioAwardType::Jewel};
        ui->ShowTip(UITipId::VedioHintTip, Params::Factory::Create(std::any(info)));
    }
    if (dlgAction)
        dlgAction->Hide(false);
    else
        owner().setActive(false);
}

void SignInDlg::Btn_OnExitClick() {
    if (dlgAction)
        dlgAction->Hide(false);
    else
        owner().setActive(false);
    if (MainWindow* mw = MainWindow::Instance()) mw->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
}

// ---- The look ----

namespace {

constexpr float kTileW = 136, kTileH = 176;

SignInItem& buildTile(eng::SceneObject& parent, int day, const ui::Placement& where) {
    using look::panelText;
    using look::roundRect;
    eng::SceneObject& o = eng::uiElement(parent, "Day" + std::to_string(day));
    ui::place(o, where);
    SignInItem& item = o.add<SignInItem>();
    item.days = day;
    item.goldNum = SignInMgr::DayJewels(day);
    const float w = where.sizeDelta.x, h = where.sizeDelta.y;
    eng::Image& select = roundRect(o, "Select", palette::Gold, 26, ui::centered(0, 0, w + 14, h + 14));
    item.selectGo = &select.owner();
    roundRect(o, "Tile", look::kWell, 22, ui::centered(0, 0, w, h));
    roundRect(o, "Band", day == 7 ? palette::Purple : palette::SkyMid, 18,
              ui::at({0.5f, 0}, 0, 6, w - 12, 40));
    item.daysText =
        &panelText(o, "DaysText", "", 26, ui::at({0.5f, 0}, 0, 6, w - 12, 40), palette::White, true);
    look::picture(o, "Gem", day == 7 ? "gem_pile" : "gem",
                  ui::centered(0, 6, day == 7 ? 96 : 70, day == 7 ? 96 : 70));
    item.goldText = &panelText(o, "GoldText", "", 30, ui::centered(0, h / 2 - 26, w, 40), palette::Ink, true);
    eng::Image& cover = roundRect(o, "Mask", palette::Shadow.withAlpha(0.55f), 22, ui::centered(0, 0, w, h));
    look::picture(cover.owner(), "Tick", "tick", ui::centered(0, 0, 80, 80));
    item.mask = &cover.owner();
    item.mask->setActive(false);
    item.selectGo->setActive(false);
    return item;
}

}  // namespace

eng::SceneObject& buildSignInDlg(eng::SceneObject& uiRoot) {
    using look::panelText;
    constexpr float w = 660, h = 820;
    eng::SceneObject* panel = nullptr;
    SignInDlg& dlg = look::dialogShell<SignInDlg>(uiRoot, "SignInDlg", UIDlgId::SignInDlg, w, h,
                                                  "Daily Sign-in", palette::Blue, palette::SkyMid, panel);
    eng::SceneObject& p = *panel;
    SignInDlg* self = &dlg;
    panelText(p, "Subtitle", "Sign in every day for gems!", 30, ui::centered(0, -300, 560, 44),
              palette::InkSoft, true);
    eng::SceneObject& grid = eng::uiElement(p, "Days");
    ui::place(grid, ui::centered(0, -80, w - 40, 2 * kTileH + 40));
    const float step = kTileW + 16;
    for (int day = 1; day <= 7; ++day) {
        ui::Placement where;
        if (day <= 4)
            where = ui::centered((static_cast<float>(day) - 2.5f) * step, -(kTileH + 20) / 2, kTileW, kTileH);
        else if (day <= 6)
            where = ui::centered((static_cast<float>(day) - 6.5f) * step, (kTileH + 20) / 2, kTileW, kTileH);
        else
            where = ui::centered(step, (kTileH + 20) / 2, 2 * kTileW + 16, kTileH);
        dlg.itemList.push_back(&buildTile(grid, day, where));
    }
    eng::Button& claim = ui::button(p, "SignInButton", "button_orange", "Claim",
                                    ui::centered(-150, 250, 260, 100), [self] { self->Btn_OnSignInClick(); });
    dlg.signInGo = &claim.owner();
    look::iconButton(p, "DoubleButton", "button_green", "icon_video", "x2", ui::centered(150, 250, 280, 100),
                     [self] { self->Btn_OnDooubleAwardClick(); });
    dlg.doubleGetGo = p.find("DoubleButton");
    eng::Text& hint = panelText(p, "HintText", "Come back tomorrow!", 36, ui::centered(0, 250, 560, 60),
                                palette::InkSoft, true);
    dlg.hintGo = &hint.owner();
    dlg.hintGo->setActive(false);
    return dlg.owner();
}

}  // namespace vx
