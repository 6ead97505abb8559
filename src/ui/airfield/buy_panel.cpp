#include "ui/airfield/buy_panel.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/common.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "core/params.h"
#include "core/save_ranges.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "merge/purchases.h"
#include "presentation/art/palette.h"
#include "presentation/sound_sys.h"
#include "progression/air_box_mgr.h"
#include "progression/guide_mgr.h"
#include "progression/task_mgr.h"
#include "services/advertise_mgr.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/board_targets.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/tween_components.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"
#include "ui/rewards/additional_dlg.h"
#include "ui/tutorial/guide_driver.h"
#include "ui/tutorial/guide_stage_driver.h"

namespace vx {

namespace {

// The shop's free purchase outlives the panel (the shop reads it), so the session keeps it.
struct ShopFreeState final : Manager {
    bool ready = false;
};

constexpr float kPanelH = 180;
constexpr float kSpeedIconTurn = 200;  // degrees a second while the speed-up runs

void floatingText(const std::string& text) {
    if (UIEffectMgr* fx = UIEffectMgr::Instance())
        fx->CreateShowTipText(text);
    else
        Debugger::Log(text);
}

void advanceTutorial(GuideStep from, GuideStep to) {
    GuideMgr& g = GuideMgr::Instance();
    if (g.GetGuideSate() != from) return;
    g.SetGuideState(to);
    g.SaveGuideStatue();
    g.UpdateGuideEvent();
}

}  // namespace

bool MergePanel::isShopFree() { return GameSession::current().manager<ShopFreeState>().ready; }
void MergePanel::setShopFree(bool ready) { GameSession::current().manager<ShopFreeState>().ready = ready; }

// ---- Offer ----

void MergePanel::Refresh() {
    PlaneMergeMgr& p = PlaneMergeMgr::Instance();
    goldNum = p.BuyPlaneOptimalSolution(curPlaneIndex);
    if (buyText) buyText->text = Common::ConvertIntToString(goldNum);
    if (planeImage) planeImage->sprite = boardPlaneSprite(curPlaneIndex);
    if (grayImageGo) grayImageGo->setActive(CurrencyMgr::Instance().GetGold() < goldNum);
}

void MergePanel::BuyPlane(int level) {
    // On a full board the plane waits in the crate queue: nothing to show yet.
    const int slot = purchase::PlaceBoughtPlane(level);
    if (slot < 0) return;
    showBought(slot);
}

void MergePanel::showBought(int slot) {
    if (_mergeGroup) _mergeGroup->MergeItemRefresh(slot);
    SoundSys::Instance().PlaySoundByType(SoundType::BuyPlane);
    Refresh();
}

void MergePanel::Btn_OnFastBuyClick() {
    // The offer may have moved with the board (a new level) since the last coin change.
    Refresh();
    const purchase::QuickBuy r = purchase::FastBuy(curPlaneIndex, goldNum, isFreeLevelUp);
    switch (r.outcome) {
        case purchase::Outcome::Short:
            if (CurrencyMgr::Instance().GetGold() >= goldNum) return;  // refused by the purse itself
            floatingText("Not enough coins!");
            if (MainWindow* mw = MainWindow::Instance())
                mw->JudgeGuideStageCondition(GuideStageType::GoldAddSpeed);
            if (GuideMgr::Instance().IsFinishGuideStage(GuideStageType::GoldAddSpeed))
                if (UIMgr* ui = UIMgr::Instance()) ui->ShowDlg(UIDlgId::AdditionalDlg);
            return;
        case purchase::Outcome::BoardFull:
            showAirportFull();
            return;
        case purchase::Outcome::Offer: {
            // This purchase became the offer: the tip places this plane or a better one.
            if (UIMgr* ui = UIMgr::Instance())
                ui->ShowTip(UITipId::FreeLevelUpTip, Params::Factory::Create(curPlaneIndex));
            isFreeLevelUp = false;
            TimerMgr& timers = TimerMgr::Instance();
            timers.RemoveTimerItem(std::string(freeLevelUp));
            std::weak_ptr<void> life = owner().lifeToken();
            timers.AddTimerItem(std::string(freeLevelUp), kFreeLevelUpSeconds, [this, life] {
                if (!life.expired()) isFreeLevelUp = true;
            });
            break;
        }
        case purchase::Outcome::Bought:
            if (r.slot >= 0) showBought(r.slot);
            break;
    }
    advanceTutorial(GuideStep::Three_FastBuy, GuideStep::Four_FirstMerge);
}

void MergePanel::Btn_OnShopClick() {
    if (UIMgr* ui = UIMgr::Instance()) ui->ShowDlg(UIDlgId::ShopDlg);
}

// ---- Trash ----

void MergePanel::DeleteButtonSet(bool isShow) {
    if (dropDelete) dropDelete->DeleteButtonSet(isShow);
}

void MergePanel::TrashFingerShow(bool isShow, int from) {
    if (!_trashFinger) return;
    const MergeItem* slot = _mergeGroup ? _mergeGroup->item(from) : nullptr;
    const eng::SceneObject* layer = _trashFinger->owner().parent();
    const eng::RectTransform* layerRt = layer ? layer->get<eng::RectTransform>() : nullptr;
    const eng::RectTransform* trashRt = dropDelete ? dropDelete->owner().get<eng::RectTransform>() : nullptr;
    if (!isShow || !slot || !layerRt || !trashRt) {
        _trashFinger->Show(false, {}, {});
        return;
    }
    eng::Vec2 a, b;
    layerRt->screenToLocal(slot->position(), a);
    layerRt->screenToLocal(trashRt->worldCenter(), b);
    _trashFinger->Show(true, a, b);
}

// ---- Lifecycle ----

void MergePanel::onEnable() {
    if (GuideMgr::Instance().GetGuideSate() == GuideStep::Two_PlayGame) {
        if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(UITipId::GuidanceTip);
        advanceTutorial(GuideStep::Two_PlayGame, GuideStep::Three_FastBuy);
    }
    currencySub_ = CurrencyMgr::Instance().OnCurrencyRefresh.subscribe([this] { Refresh(); });
    // A new level on the board moves the offer too.
    boardSub_ = MergeMgr::Instance().OnRefreshCorvane.subscribe([this] { Refresh(); });
    Refresh();
    DeleteButtonSet(false);
    levelUpSub_ =
        AdvertiseMgr::Instance().OnFastBuyLevelUpEvent.subscribe([this](int level) { BuyPlane(level); });

    // The countdowns outlive this panel: each reaction checks that the panel is still there.
    TimerMgr& timers = TimerMgr::Instance();
    std::weak_ptr<void> life = owner().lifeToken();
    auto levelUpReady = [this, life] {
        if (!life.expired()) isFreeLevelUp = true;
    };
    const std::string levelUpName(freeLevelUp);
    if (timers.JudgeStateOfTimer(levelUpName))
        timers.ReRigisterEvent(levelUpName, levelUpReady);
    else
        timers.AddTimerItem(levelUpName, kFreeLevelUpSeconds, levelUpReady);

    auto shopReady = [] {
        setShopFree(true);
        GameSession::current().prefs().setInt(Key_Corvane_ShopVedioBuy, 1);
    };
    const std::string shopName(shopFreeBuy);
    if (timers.JudgeStateOfTimer(shopName))
        timers.ReRigisterEvent(shopName, shopReady);
    else
        timers.AddTimerItem(
            shopName,
            readStoredInt(prefs(), Key_Corvane_ShopVedioBuy, 0) == 1 ? kShopSeconds : kShopFirstSeconds,
            shopReady);
    TrashFingerShow(false, -1);
}

void MergePanel::onDisable() {
    currencySub_.reset();
    boardSub_.reset();
    levelUpSub_.reset();
}

void MergePanel::update() {
    if (freeIconGo) {
        const bool show =
            isShopFree() && PlaneMergeMgr::Instance().GetMaxUnlockLevel() >= kShopMarkerMinLevel;
        if (freeIconGo->activeSelf() != show) freeIconGo->setActive(show);
    }
    if (addEarningImage) {
        const EarningMgr* e = Published<EarningMgr>::Instance();
        float& z = addEarningImage->transform().rotation.z;
        z = e && e->IsAddSpeedEarning() ? std::fmod(z + kSpeedIconTurn * time().deltaTime(), 360.f) : 0.f;
    }
}

// ---- Layout ----

namespace {

// The trash at the lower left: grey at rest, coloured while a plane is dragged; planes are dropped on it.
DropDelete& buildTrash(eng::SceneObject& p) {
    eng::SceneObject& trash = eng::uiElement(p, "Trash");
    ui::place(trash, ui::centered(-285, -10, 104, 104));
    ui::rect(trash, palette::PanelNavy.withAlpha(0.92f), 52);
    eng::Image& grey = ui::imageChild(trash, "Grey", "icon_trash", ui::centered(0, -2, 78, 78));
    grey.color = eng::Color{150, 158, 172, 230};
    eng::Image& active = ui::imageChild(trash, "Active", "icon_trash", ui::centered(0, -2, 78, 78));
    active.owner().setActive(false);
    eng::Text& sell =
        ui::labelChild(trash, "Caption", "Sell", 20, ui::at({0.5f, 1}, 0, 2, 140, 26), palette::White, true);
    eng::rectOf(sell.owner()).pivot = {0.5f, 0};
    sell.outline = palette::Ink.withAlpha(0.85f);
    DropDelete& drop = trash.add<DropDelete>();
    drop.deleteImageGo = &active.owner();
    drop.greyDeleteImageGo = &grey.owner();
    // Over the trash, above the board's bottom row: what letting go here pays.
    eng::SceneObject& sellPrice =
        ui::pill(trash, "SellPrice", ui::at({0, 0}, -6, -56, 150, 46), palette::PanelNavy);
    ui::imageChild(sellPrice, "Coin", "coin", ui::at({0, 0.5f}, 2, 0, 40, 40));
    eng::Text& priceText = ui::labelChild(sellPrice, "Text", "", 26, ui::at({0, 0.5f}, 42, 0, 104, 40),
                                          palette::GoldLight, true);
    priceText.hAlign = eng::HAlign::Left;
    if (auto* img = sellPrice.get<eng::Image>()) img->raycastTarget = false;
    sellPrice.setActive(false);
    drop.sellPriceGo = &sellPrice;
    drop.sellPriceText = &priceText;
    return drop;
}

}  // namespace

MergePanel& MergePanel::build(eng::SceneObject& parent) {
    eng::SceneObject& p = eng::uiElement(parent, "BuyPanel");
    ui::place(p, ui::at({0.5f, 1}, 0, 0, eng::kCanvasWidth, kPanelH));
    MergePanel& panel = p.add<MergePanel>();

    // The quick buy: the plane on offer, "BUY" and the price.
    eng::SceneObject& buy = eng::uiElement(p, "BuyButton");
    ui::place(buy, ui::centered(0, -6, 340, 140));
    ui::image(buy, "button_green");
    panel.buyButton = &buy;
    buy.add<GuideDriver>().curGuideState = GuideStep::Three_FastBuy;
    eng::SceneObject& plate = eng::uiElement(buy, "PlanePlate");
    ui::place(plate, ui::centered(-104, -6, 112, 112));
    ui::rect(plate, palette::GreenDark.withAlpha(0.55f), 56).raycastTarget = false;
    eng::Image& icon = ui::imageChild(plate, "PlaneIcon", boardPlaneSprite(1), ui::centered(0, 0, 104, 104));
    icon.preserveAspect = true;
    panel.planeImage = &icon;
    eng::Text& caption =
        ui::labelChild(buy, "Caption", "BUY", 38, ui::centered(58, -30, 200, 48), palette::White, true);
    caption.outline = palette::GreenDark;
    ui::imageChild(buy, "Coin", "coin", ui::centered(-12, 20, 42, 42));
    eng::Text& price =
        ui::labelChild(buy, "Price", "", 34, ui::at({0.5f, 0.5f}, 12, 20, 150, 44), palette::White, true);
    eng::rectOf(price.owner()).pivot = {0, 0.5f};
    price.hAlign = eng::HAlign::Left;
    price.outline = palette::GreenDark;
    panel.buyText = &price;
    eng::SceneObject& gray = eng::uiElement(buy, "GrayCover");
    eng::rectOf(gray).stretch(8);
    ui::rect(gray, eng::Color{70, 80, 96, 150}, 40).raycastTarget = false;
    gray.setActive(false);
    panel.grayImageGo = &gray;
    buy.add<UIButtonScale>();
    MergePanel* self = &panel;
    buy.add<eng::Button>().addListener([self] { self->Btn_OnFastBuyClick(); });

    DropDelete& drop = buildTrash(p);
    panel.deleteImageGo = drop.deleteImageGo;
    panel.greyDeleteImageGo = drop.greyDeleteImageGo;
    panel.dropDelete = &drop;

    // The shop at the lower right, with its "FREE" marker.
    eng::Button& shop = ui::iconButton(p, "ShopButton", "icon_shop", "Shop", ui::centered(285, -10, 104, 104),
                                       [self] { self->Btn_OnShopClick(); });
    eng::SceneObject& free =
        ui::pill(shop.owner(), "FreeIcon", ui::at({1, 0}, 14, -8, 76, 34), palette::Green);
    ui::labelChild(free, "Text", "FREE", 20, ui::centered(0, 0, 76, 34), palette::White, true).outline =
        palette::GreenDark;
    free.setActive(false);
    panel.freeIconGo = &free;
    addGuideStageDriver(shop.owner(), GuideStageType::FirstShopBuy);
    addAdditionalGuide(shop.owner(), AdditionalMgr::GoToType::Shop);

    // The hint finger slides over the whole screen, from a plane to the trash.
    eng::SceneObject& layer = eng::uiElement(parent, "TrashHint");
    eng::rectOf(layer).stretch();
    layer.add<eng::SortingOrder>(20);
    eng::SceneObject& finger = eng::uiElement(layer, "Finger");
    ui::place(finger, ui::centered(0, 0, 90, 90));
    eng::SceneObject& dot = eng::uiElement(finger, "Dot");
    ui::place(dot, ui::centered(0, -26, 34, 34));
    ui::rect(dot, eng::Color{255, 255, 255, 120}, 17).raycastTarget = false;
    eng::Text& hand =
        ui::labelChild(finger, "Hand", "\xE2\x98\x9D", 72, ui::centered(0, 10, 90, 90), palette::White);
    hand.outline = palette::Ink.withAlpha(0.9f);
    finger.setActive(false);
    panel._trashFinger = &finger.add<TrashFinger>();
    return panel;
}

}  // namespace vx
