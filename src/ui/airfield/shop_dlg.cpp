#include "ui/airfield/shop_dlg.h"

#include "core/common.h"
#include "core/config/plane_merge_config.h"
#include "core/game_session.h"
#include "core/params.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "merge/merge_mgr.h"
#include "merge/purchases.h"
#include "merge/shop_rules.h"
#include "progression/guide_mgr.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/statistics.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/buy_panel.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

void setText(eng::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

// The highest level reached decides what the shop offers.
int highestLevel() { return PlaneMergeMgr::Instance().GetMaxUnlockLevel(); }

bool boardIsFull() { return !MergeMgr::Instance().HasFreeSlot(); }

// The buy button's highlight: its own colours when on, dimmed when off.
void highlight(eng::Image* img, bool on) {
    if (img) img->color = on ? palette::White : eng::Color{190, 190, 190, 255};
}

// The refusal of a price not covered, with the way to more: free gems; for coins, as the buy button does,
// the speed-up hint the first time and the gold sources once it has been seen.
void refuseShort(CurrencyType type) {
    if (type == CurrencyType::Jewel) {
        showNotEnoughGems();
        return;
    }
    showNotice("Not enough coins!");
    if (MainWindow* mw = MainWindow::Instance()) mw->JudgeGuideStageCondition(GuideStageType::GoldAddSpeed);
    if (GuideMgr::Instance().IsFinishGuideStage(GuideStageType::GoldAddSpeed))
        if (UIMgr* ui = UIMgr::Instance()) ui->ShowDlg(UIDlgId::AdditionalDlg);
}

}  // namespace

// ---- A card ----

void PlaneItem::Refresh() {
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    setText(levelText, "Lv." + std::to_string(index));
    const bool locked = index > highestLevel();
    if (icon) {
        const std::string sprite = boardPlaneSprite(index);
        if (icon->sprite != sprite) icon->sprite = sprite;
    }
    ui::setShown(icon ? &icon->owner() : nullptr, !locked);
    ui::setShown(questionGo, locked);

    _buyType = shop::CardSaleKind(planes.GetBuyPlaneType(index), MergePanel::isShopFree());
    currencyNumber = planes.GetPlanePrice(index, _currencyType);

    auto look = [this](size_t entry) {
        if (background) background->color = loadSprites[entry];
        if (button && button->sprite != btnSprites[entry]) button->sprite = btnSprites[entry];
    };
    look(0);
    ui::setShown(norUnlockText ? &norUnlockText->owner() : nullptr, false);
    switch (_buyType) {
        case BuyPlaneType::Gold:
        case BuyPlaneType::Jewel: {
            const bool gems = _buyType == BuyPlaneType::Jewel;
            look(gems ? 2 : 0);
            const bool affordable = CurrencyMgr::Instance().Get(_currencyType) >= currencyNumber;
            highlight(brightGo, affordable);
            ui::setShown(darkGo, !affordable);
            ui::setShown(goldGo, !gems);
            ui::setShown(jewelGo, gems);
            ui::setShown(currencyText ? &currencyText->owner() : nullptr, true);
            setText(currencyText, Common::ConvertIntToString(currencyNumber));
            ui::setShown(vedioGo, false);
            break;
        }
        case BuyPlaneType::Vedio:
            look(1);
            highlight(brightGo, true);
            ui::setShown(darkGo, false);
            ui::setShown(goldGo, false);
            ui::setShown(jewelGo, false);
            ui::setShown(currencyText ? &currencyText->owner() : nullptr, false);
            ui::setShown(vedioGo, true);
            break;
        case BuyPlaneType::NotBuy:
        case BuyPlaneType::NotUnLock:
            highlight(brightGo, false);
            ui::setShown(darkGo, true);
            ui::setShown(goldGo, false);
            ui::setShown(jewelGo, false);
            ui::setShown(currencyText ? &currencyText->owner() : nullptr, false);
            ui::setShown(vedioGo, false);
            ui::setShown(norUnlockText ? &norUnlockText->owner() : nullptr, true);
            setText(norUnlockText, "unLock");
            break;
    }
}

void PlaneItem::update() {
    // The video level waits out its countdown under a cover while the free purchase is not ready.
    const bool videoLevel = PlaneMergeMgr::Instance().GetBuyPlaneType(index) == BuyPlaneType::Vedio;
    const bool cooling = videoLevel && !MergePanel::isShopFree();
    ui::setShown(CDImageGo, cooling);
    if (cooling)
        setText(countDownText, TimerMgr::Instance().GetCruTimerData(std::string(MergePanel::shopFreeBuy)));
}

void PlaneItem::RegistEvent() {
    videoSub_ = ScopedEvent<EventCode, bool>(AdControl::Instance().eventDic(), EventCode::ShopBuyForVedio,
                                             Callback<bool>([this](bool ok) { VedioCallBack(ok); }));
}

void PlaneItem::RemoveEvent() { videoSub_.reset(); }

void PlaneItem::Btn_OnBuyClick() {
    switch (_buyType) {
        case BuyPlaneType::Gold:
        case BuyPlaneType::Jewel: {
            switch (purchase::ShopCrate(index, _currencyType, currencyNumber)) {
                case purchase::Outcome::BoardFull:
                    showAirportFull();
                    return;
                case purchase::Outcome::Short:
                    refuseShort(_currencyType);
                    return;
                default:
                    break;
            }
            if (_shopGroup)
                _shopGroup->RefreshItem();
            else
                Refresh();
            showNotice("Purchased!");
            StatisticsData::SendData(StatisticsID::ShopBuyByDiamond);
            return;
        }
        case BuyPlaneType::Vedio:
            if (boardIsFull()) {
                showAirportFull();
                return;
            }
            AdControl::Instance().ShowAd(AdLocation::ShopBuyForVedio);
            if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(UITipId::WaitingTip);
            StatisticsData::SendData(StatisticsID::ShopBuyByVedio);
            return;
        case BuyPlaneType::NotBuy:
        case BuyPlaneType::NotUnLock:
            explainLocked();
            return;
    }
}

void PlaneItem::explainLocked() const {
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    const int need = shop::UnlockLevelFor(index, planes.GetMaxUnlockLevel());
    // The two highest levels of all are only ever made by merging.
    if (need > planes.GetPlaneNumber())
        showNotice("Only made by merging");
    else
        showNotice("Merge up to Lv." + std::to_string(need) + " to unlock");
}

void PlaneItem::VedioCallBack(bool isSuccess) {
    MergePanel::setShopFree(false);
    if (isSuccess) {
        purchase::VideoCrate(index);
        if (UIMgr* ui = UIMgr::Instance())
            ui->ShowTip(UITipId::VedioHintTip,
                        Params::Factory::Create(std::any(
                            VedioAwardInfo{boardPlaneSprite(index), "AirPlane x 1", VedioAwardType::None})));
    }
    // Watched or not, the next free purchase is a full wait away.
    TimerMgr& timers = TimerMgr::Instance();
    const std::string name(MergePanel::shopFreeBuy);
    timers.RemoveTimerItem(name);
    ShopGroup* group = _shopGroup;
    std::weak_ptr<void> life = group ? group->owner().lifeToken() : owner().lifeToken();
    timers.AddTimerItem(name, MergePanel::kShopSeconds, [group, life] {
        MergePanel::setShopFree(true);
        if (group && !life.expired()) group->RefreshItem();
    });
    if (_shopGroup)
        _shopGroup->RefreshItem();
    else
        Refresh();
}

// ---- The grid ----

void ShopGroup::start() {
    if (!isCreate) create();
}

void ShopGroup::create() {
    isCreate = true;
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    const int n = planes.GetPlaneNumber();
    for (int i = 1; i <= n; ++i) {
        eng::SceneObject* o = world().instantiate(_planeItemGo, &owner());
        PlaneItem* item = o ? o->get<PlaneItem>() : nullptr;
        if (!item) {
            Debugger::LogError("the shop card template \"" + _planeItemGo + "\" makes no card");
            if (o) o->destroy();
            break;
        }
        const PlaneMergeInfo* row = planes.GetPlaneMergeInfo(i);
        item->index = row ? row->level : i;
        item->_shopGroup = this;
        o->setName("Item" + std::to_string(item->index));
        o->transform().scale = {1, 1, 1};
        const int k = i - 1;
        auto& rt = eng::rectOf(*o);
        rt.anchoredPosition = {
            static_cast<float>((k % shop::kColumns - 1) * shop::kGridWidth / shop::kColumns),
            static_cast<float>(k / shop::kColumns * shop::kCardPitch + 6)};
        _itemList.push_back(item);
    }
    auto& content = eng::rectOf(owner());
    content.sizeDelta = {static_cast<float>(shop::kGridWidth),
                         static_cast<float>(shop::GridHeight(static_cast<int>(_itemList.size())))};
    RefreshItem();
    PlaceGrid();
}

void ShopGroup::onEnable() {
    if (!isCreate) return;
    PlaceGrid();
    RefreshItem();
}

void ShopGroup::onDisable() {
    if (PlaneItem* v = vedioItem()) v->RemoveEvent();
}

PlaneItem* ShopGroup::vedioItem() const {
    if (vedioItemID < 0 || static_cast<size_t>(vedioItemID) >= _itemList.size()) return nullptr;
    return _itemList[static_cast<size_t>(vedioItemID)];
}

void ShopGroup::RefreshItem() {
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    int video = -1;
    for (size_t i = 0; i < _itemList.size(); ++i) {
        _itemList[i]->Refresh();
        if (planes.GetBuyPlaneType(_itemList[i]->index) == BuyPlaneType::Vedio) video = static_cast<int>(i);
    }
    // The video level moves with the highest level; only its card answers the video.
    if (video != vedioItemID) {
        if (PlaneItem* old = vedioItem()) old->RemoveEvent();
        vedioItemID = video;
    }
    if (PlaneItem* v = vedioItem(); v && isActiveAndEnabled()) v->RegistEvent();
}

void ShopGroup::PlaceGrid() {
    if (scroll) {
        const int n = static_cast<int>(_itemList.size());
        const float range = static_cast<float>(shop::GridHeight(n)) - viewHeight;
        const float top = shop::GridScrollTop(highestLevel(), n, viewHeight);
        scroll->setNormalizedPosition(range > 0 ? top / range : 0.f);
    }
    for (PlaneItem* item : _itemList) item->Refresh();
}

// ---- The dialog ----

void ShopDlg::awake() {
    _dlg = owner().get<NewUIDlg>();
    if (!dlgAction) dlgAction = owner().get<DlgAction>();
}

void ShopDlg::onEnable() {
    _closing = false;
    if (dlgAction) dlgAction->Show();
    AdsManager::Instance().ShowBanner();
}

void ShopDlg::onDisable() { AdsManager::Instance().HideBanner(); }

void ShopDlg::Btn_OnCloseClick() {
    if (_closing) return;
    _closing = true;
    if (dlgAction)
        dlgAction->Hide(false);
    else if (_dlg)
        _dlg->Hide();
    if (auto* w = MainWindow::Instance()) w->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
}

// ---- The look ----

using namespace look;  // NOLINT: the shared dialog look

namespace {

constexpr float kDlgW = 660, kDlgH = 1000;
constexpr float kCardW = 186, kCardH = 270;
constexpr float kViewTop = 110;

// One card: the level on top, the plane (or a question mark) in a well, the price button at the foot.
eng::SceneObject& buildPlaneItem(eng::World& world, eng::SceneObject* parent) {
    eng::SceneObject& o = parent ? eng::uiElement(*parent, "Item") : world.create("Item");
    if (!parent) o.add<eng::RectTransform>();
    ui::place(o, ui::at({0.5f, 0}, 0, 0, kCardW, kCardH));
    PlaneItem& item = o.add<PlaneItem>();
    item.loadSprites = {kCard, palette::rgb(0xDDF0C8), palette::rgb(0xD8E6F6)};
    // The card lets the pointer through, so a drag that starts on it scrolls the grid.
    item.background = &ui::rect(o, kCard, 26);
    item.background->raycastTarget = false;
    item.levelText = &panelText(o, "LevelText", "Lv.1", 28, ui::at({0.5f, 0}, 0, 8, kCardW, 36), Ink, true);
    roundRect(o, "Well", palette::White.withAlpha(0.7f), 24, ui::at({0.5f, 0}, 0, 46, kCardW - 24, 130));
    item.icon = &picture(o, "Icon", boardPlaneSprite(1), ui::at({0.5f, 0}, 0, 50, 122, 122));
    item.icon->preserveAspect = true;
    item.questionGo =
        &panelText(o, "Question", "?", 86, ui::at({0.5f, 0}, 0, 58, 120, 110), InkSoft, true).owner();
    item.questionGo->setActive(false);

    PlaneItem* self = &item;
    eng::Button& b =
        ui::button(o, "BuyButton", "button_orange", "", ui::at({0.5f, 1}, 0, -12, kCardW - 16, 76),
                   [self] { self->Btn_OnBuyClick(); });
    item.button = b.owner().get<eng::Image>();
    item.brightGo = item.button;
    item.goldGo = &picture(b.owner(), "Coin", "coin", ui::at({0, 0.5f}, 12, -3, 40, 40)).owner();
    item.jewelGo = &picture(b.owner(), "Gem", "gem", ui::at({0, 0.5f}, 12, -3, 40, 40)).owner();
    item.currencyText =
        &ui::labelChild(b.owner(), "Price", "0", 28, ui::at({0, 0.5f}, 54, -3, 112, 60), {}, true);
    eng::Text& video =
        ui::labelChild(b.owner(), "Video", "Free", 28, ui::at({0, 0.5f}, 54, -3, 112, 60), {}, true);
    picture(video.owner(), "Icon", "icon_video", ui::at({0, 0.5f}, -44, 0, 40, 40));
    item.vedioGo = &video.owner();
    // Not affordable or not for sale: a grey veil; the press still reaches the button and is refused.
    item.darkGo =
        &roundRect(b.owner(), "Dark", eng::Color{120, 124, 132, 190}, 30, ui::centered(0, 0, kCardW - 16, 76))
             .owner();
    item.norUnlockText = &ui::labelChild(b.owner(), "NorUnlock", "unLock", 28,
                                         ui::centered(0, -3, kCardW - 20, 60), palette::White, true);
    // The video level's cooldown: while it waits, the card sells for coins with its price in full view, so
    // the time left to the next video is a tag on the picture, not a cover that makes the card look shut.
    eng::Image& cd =
        roundRect(o, "CDImage", eng::Color{20, 30, 50, 190}, 18, ui::at({0.5f, 0}, 0, 132, kCardW - 40, 40));
    item.CDImageGo = &cd.owner();
    picture(cd.owner(), "Video", "icon_video", ui::at({0, 0.5f}, 10, 0, 30, 30));
    item.countDownText = &ui::labelChild(cd.owner(), "CountDown", "00:00", 26,
                                         ui::at({0, 0.5f}, 44, -2, kCardW - 92, 40), palette::White, true);
    item.CDImageGo->setActive(false);
    return o;
}

}  // namespace

eng::SceneObject& buildShopDlg(eng::SceneObject& uiRoot) {
    eng::World& world = uiRoot.world();
    if (!world.hasTemplate(ShopGroup::kItemTemplate))
        world.addTemplate(ShopGroup::kItemTemplate, buildPlaneItem);
    eng::SceneObject* p = nullptr;
    ShopDlg& dlg = dialogShell<ShopDlg>(uiRoot, "ShopDlg", UIDlgId::ShopDlg, kDlgW, kDlgH, "Shop",
                                        palette::Blue, palette::BlueDark, p);
    eng::SceneObject& view = eng::uiElement(*p, "Scroll");
    const float viewH = kDlgH - kViewTop - 30;
    ui::place(view, ui::at({0.5f, 0}, 0, kViewTop, shop::kGridWidth + 20, viewH));
    ui::rect(view, eng::Color{255, 255, 255, 0});  // clear, yet it takes the drag
    view.add<eng::RectMask>();
    eng::ScrollView& sv = view.add<eng::ScrollView>();
    sv.vertical = true;
    eng::SceneObject& content = eng::uiElement(view, "Content");
    ui::place(content, ui::at({0.5f, 0}, 0, 0, shop::kGridWidth, 0));
    eng::rectOf(content).pivot = {0.5f, 0};
    sv.content = &content;
    ShopGroup& group = content.add<ShopGroup>();
    group.scroll = &sv;
    group.viewHeight = viewH;
    dlg.shopGroup = &group;
    return dlg.owner();
}

}  // namespace vx
