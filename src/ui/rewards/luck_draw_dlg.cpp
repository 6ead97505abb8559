#include "ui/rewards/luck_draw_dlg.h"

#include <memory>

#include "battle/scene_manager.h"
#include "core/game_session.h"
#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "presentation/art/palette.h"
#include "presentation/sound_sys.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/statistics.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/tips.h"
#include "ui/kit/tween_components.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

constexpr char kNotEnoughKeys[] = "Not enough keys!";

void killAll(std::vector<eng::TweenPtr>& tweens) {
    for (auto& t : tweens)
        if (t) t->kill();
    tweens.clear();
}

}  // namespace

// ---- Key pictures ----

void playKeysArriving(eng::World& world, const std::array<eng::Image*, 3>& keyImages, int shown,
                      std::vector<eng::TweenPtr>& running) {
    killAll(running);
    constexpr eng::Color kWaiting{255, 255, 255, 0};
    for (int i = 0; i < 3; ++i) {
        eng::Image* key = keyImages[static_cast<size_t>(i)];
        if (!key) continue;
        key->fillAmount = 1;
        key->color = kWaiting;
        key->owner().transform().scale = {1, 1, 1};
        eng::SceneObject* frame = key->owner().parent();
        if (frame) frame->transform().scale = {1, 1, 1};
        if (i >= shown) continue;
        auto seq = std::make_shared<eng::Sequence>();
        seq->appendInterval(0.3f * static_cast<float>(i)).append(eng::tweenFade(*key, 1, 0.3f));
        if (frame)
            seq->insert(0.3f * static_cast<float>(i), eng::tweenScale(*frame, {1.2f, 1.2f, 1}, 0.15f))
                .insert(0.3f * static_cast<float>(i) + 0.15f, eng::tweenScale(*frame, {1, 1, 1}, 0.15f));
        seq->bindTo(key->owner().lifeToken());
        running.push_back(world.tweens().add(seq));
    }
}

// ---- One box ----

void DrawItem::killTweens() { killAll(tweens_); }

void DrawItem::ResetItem() {
    killTweens();
    if (boxGo) {
        boxGo->transform().scale = {1, 1, 1};
        ui::setShown(boxGo, true);
    }
    if (awardGo) {
        awardGo->transform().rotation = {0, 0, 0};
        awardGo->transform().scale = {1, 1, 1};
        ui::setShown(awardGo, false);
    }
    ui::setShown(effectGo, false);
    isOpen = false;
    isHighestAward = false;
}

void DrawItem::Btn_OnSelectBoxClick() {
    if (!luckDrawDlg || luckDrawDlg->closing()) return;
    if (isOpen) return;
    if (luckDrawDlg->keyNumber < 1) {
        showNotice(kNotEnoughKeys);
        return;
    }
    const CardInfo* prize = luckDrawDlg->nextPrize();
    const CardInfo shown = prize ? *prize : CardInfo{};
    int64_t amount = 0;
    bool highest = false;
    // A box opens only for a key spent: one that showed a prize without paying it would mislead.
    if (!luckDrawDlg->OpenCard(amount, highest)) return;
    OpenBox({shown.currencyType, amount}, highest);
}

void DrawItem::OpenBox(const CardInfo& prize, bool isHighest) {
    killTweens();
    isOpen = true;
    isHighestAward = isHighest;
    if (awardImage) awardImage->sprite = bgSprites[isHighest ? 1 : 0];
    if (awardIcon) awardIcon->sprite = ui::currencyIcon(prize.currencyType);
    if (jewelNumText) {
        jewelNumText->text = "x" + std::to_string(prize.number);
        jewelNumText->color = isHighest ? palette::White : palette::Ink;
        jewelNumText->outline = isHighest ? palette::GoldDeep : eng::Color{0, 0, 0, 0};
    }
    if (!boxGo || !awardGo) return;
    boxGo->transform().scale = {1, 1, 1};
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(*boxGo, {0.5f, 0.5f, 1}, 0.3f));
    eng::SceneObject* box = boxGo;
    eng::SceneObject* award = awardGo;
    eng::SceneObject* burst = effectGo;
    auto* self = this;
    seq->appendCallback([self, box, award, burst] {
        box->setActive(false);
        award->transform().rotation = {0, 90, 0};
        award->transform().scale = {0, 1, 1};
        award->setActive(true);
        if (burst) {
            // The burst starts again from small each time a box opens.
            burst->transform().scale = {0.3f, 0.3f, 1};
            burst->transform().rotation = {0, 0, 0};
            if (auto* img = burst->get<eng::Image>()) img->color = palette::White;
            burst->setActive(true);
            auto flash = std::make_shared<eng::Sequence>();
            flash->append(eng::tweenScale(*burst, {1.5f, 1.5f, 1}, 0.6f))
                .join(eng::tweenRotate(*burst, {0, 0, 60}, 0.6f));
            if (auto* img = burst->get<eng::Image>()) flash->join(eng::tweenFade(*img, 0, 0.6f));
            flash->appendCallback([burst] { burst->setActive(false); });
            flash->bindTo(burst->lifeToken());
            self->tweens_.push_back(self->world().tweens().add(flash));
        }
        SoundSys::Instance().PlaySoundByType(SoundType::OpenAwardBox);
    });
    seq->append(ui::tweenTurn(*awardGo, -30, 0.3f))
        .append(ui::tweenTurn(*awardGo, 30, 0.1f))
        .append(ui::tweenTurn(*awardGo, 0, 0.05f));
    seq->bindTo(owner().lifeToken());
    tweens_.push_back(world().tweens().add(seq));
}

// ---- The dialog ----

void LuckDrawDlg::awake() {
    if (!dlgAction) dlgAction = owner().get<DlgAction>();
}

void LuckDrawDlg::CreateItems() {
    if (isCreate || !groupTrans) return;
    isCreate = true;
    for (int i = 0; i < DrawCardMgr::kNineCards; ++i) {
        eng::SceneObject* o = world().instantiate(itemGo, groupTrans);
        DrawItem* item = o ? o->get<DrawItem>() : nullptr;
        if (!item) {
            Debugger::LogError("the box template \"" + itemGo + "\" makes no box");
            if (o) o->destroy();
            return;
        }
        o->setName("Item" + std::to_string(i));
        // Three rows of three, each a box and a gap apart.
        auto& rt = eng::rectOf(*o);
        const float step = rt.sizeDelta.x + 18.f;
        rt.anchoredPosition = {static_cast<float>(i % 3 - 1) * step, static_cast<float>(i / 3 - 1) * step};
        item->itemId = i;
        item->luckDrawDlg = this;
        itemList.push_back(item);
    }
}

void LuckDrawDlg::onEnable() {
    _closing = false;
    _videoPending = false;
    inputTimes = 0;
    typeHashSet.clear();
    prizeLevel = DrawCardMgr::NineCardLevel(SceneManager::Instance().CurLevel());
    CreateItems();
    InitData();
    if (higestJewelNumText) higestJewelNumText->text = "x" + std::to_string(prizeLevel);
    infoList =
        DrawCardMgr::Instance().GetDrawCardData(DrawCardMgr::DrawCardType::NineCard, prizeLevel, highID);
    for (DrawItem* item : itemList) item->ResetItem();
    _videoSub = ScopedEvent<EventCode, bool>(
        AdControl::Instance().eventDic(), EventCode::DrawCard,
        AdControl::EventBus::CallbackType([this](bool ok) { VedioCallBack(ok); }));
    if (dlgAction) dlgAction->Show();
    StatisticsData::SendData(StatisticsID::EnterLuckTable);
    AdsManager::Instance().ShowBanner();
    // Opened with no key (from the hub), the way out and the video are there at once.
    if (keyNumber <= 0) offerWayOut();
    refreshStatus();
}

void LuckDrawDlg::onDisable() {
    _videoSub.reset();
    killAll(_keyTweens);
    AdsManager::Instance().HideBanner();
}

void LuckDrawDlg::InitData() {
    ui::setShown(vedioBtn, false);
    // The way out is always there: keys not used stay in the container for the next visit.
    ui::setShown(closeBtnGo, true);
    keyNumber = static_cast<int>(
        std::clamp<int64_t>(CurrencyMgr::Instance().GetBoxKey(), 0, CurrencyMgr::kMaxBoxKeys));
    // Only the keys held arrive; the other places stay empty.
    playKeysArriving(world(), keyImages, keyNumber, _keyTweens);
}

const CardInfo* LuckDrawDlg::nextPrize() const {
    if (inputTimes < 0 || static_cast<size_t>(inputTimes) >= infoList.size()) return nullptr;
    return &infoList[static_cast<size_t>(inputTimes)];
}

bool LuckDrawDlg::OpenCard(int64_t& jewelNum, bool& isHighest) {
    jewelNum = 0;
    isHighest = false;
    const BoxOpening box = DrawCardMgr::Instance().OpenBox(infoList, inputTimes, highID);
    if (box.refusal == Refusal::NotReady) return false;  // every box is open
    if (!box.ok()) {
        showNotice(kNotEnoughKeys);
        // The keys were taken elsewhere: show what is really held.
        InitData();
        if (keyNumber <= 0) offerWayOut();
        refreshStatus();
        return false;
    }
    isHighest = box.isHighest;
    jewelNum = box.prize.number;
    typeHashSet.insert(box.prize.currencyType);
    ++inputTimes;
    --keyNumber;
    keyUsed(keyNumber);
    startRoutine(afterKeyUsed());
    if (isHighest) StatisticsData::SendDataLuck(StatisticsID::LuckTableHighestTimes, inputTimes);
    refreshStatus();
    return true;
}

void LuckDrawDlg::keyUsed(int picture) {
    if (picture < 0 || picture >= 3) return;
    eng::Image* key = keyImages[static_cast<size_t>(picture)];
    if (!key) return;
    // The key jumps, then drains away from its place.
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(key->owner(), {1.35f, 1.35f, 1}, 0.15f))
        .append(eng::tweenScale(key->owner(), {1, 1, 1}, 0.15f))
        .append(eng::tweenFill(*key, 0, 0.6f));
    seq->bindTo(key->owner().lifeToken());
    _keyTweens.push_back(world().tweens().add(seq));
}

eng::Routine LuckDrawDlg::afterKeyUsed() {
    co_await eng::seconds(kKeyUsedSeconds);
    if (keyNumber <= 0 || allOpen()) offerWayOut();
    refreshStatus();
}

void LuckDrawDlg::offerWayOut() {
    ui::setShown(closeBtnGo, true);
    // A video for keys only when a key has something to open.
    ui::setShown(vedioBtn, keyNumber <= 0 && !allOpen());
}

void LuckDrawDlg::refreshStatus() {
    if (!statusText) return;
    if (allOpen())
        statusText->text = "All boxes opened!";
    else if (keyNumber > 0)
        statusText->text = "Tap a box to open it";
    else
        statusText->text = "Out of keys";
}

void LuckDrawDlg::Btn_OnVedioGetKeyClick() {
    if (_closing || !vedioBtn || !vedioBtn->activeSelf()) return;
    _videoPending = true;
    AdControl::Instance().ShowAd(AdLocation::DrawCard);
}

void LuckDrawDlg::VedioCallBack(bool isSuccess) {
    // One payment per video asked for, and only for one watched to the end.
    if (!isSuccess || !_videoPending || _closing) return;
    _videoPending = false;
    DrawCardMgr::Instance().VideoKeys();
    InitData();
    if (keyNumber <= 0) offerWayOut();
    refreshStatus();
}

void LuckDrawDlg::Btn_OnExitClick() {
    if (_closing) return;
    _closing = true;
    if (dlgAction)
        dlgAction->Hide(false);
    else
        owner().setActive(false);
    if (MainWindow* mw = MainWindow::Instance()) mw->KeyContainerControl(false);
    if (UIEffectMgr* fx = UIEffectMgr::Instance())
        for (CurrencyType type : typeHashSet) {
            if (type == CurrencyType::BoxKey)
                fx->MainWindowKeyAnimation(EffectNode::MainWindow, type);
            else
                fx->MainWindowGoldAnimation(EffectNode::MainWindow, type);
        }
}

// ---- The look ----

namespace {

using look::kDim;
using look::kNoOutline;
using palette::Ink;
using palette::InkSoft;
constexpr float kBoxSide = 170;

using look::panelText;
using look::roundRect;

// One box: the burst behind, the closed box, the prize tile with its icon and amount.
eng::SceneObject& buildDrawItem(eng::World& world, eng::SceneObject* parent) {
    eng::SceneObject& o = parent ? eng::uiElement(*parent, "Item") : world.create("Item");
    if (!parent) o.add<eng::RectTransform>();
    ui::place(o, ui::centered(0, 0, kBoxSide, kBoxSide));
    // The whole square takes the press, the gaps between boxes do not.
    ui::rect(o, eng::Color{255, 255, 255, 0});
    DrawItem& item = o.add<DrawItem>();
    roundRect(o, "Well", palette::rgb(0xEFDDBA), 26, ui::centered(0, 0, kBoxSide, kBoxSide));
    eng::Image& burst = ui::imageChild(o, "Effect", "burst", ui::centered(0, 0, 250, 250));
    item.effectGo = &burst.owner();
    item.effectGo->setActive(false);
    item.boxGo = &ui::imageChild(o, "Box", "draw_box", ui::centered(0, -4, 150, 150)).owner();
    eng::SceneObject& award = eng::uiElement(o, "Award");
    ui::place(award, ui::centered(0, 0, 156, 156));
    item.awardGo = &award;
    item.awardImage = &ui::image(award, item.bgSprites[0]);
    item.awardImage->raycastTarget = false;
    item.awardIcon = &ui::imageChild(award, "Icon", "gem", ui::centered(0, -16, 84, 84));
    item.jewelNumText = &panelText(award, "Number", "", 38, ui::centered(0, 46, 150, 48), Ink, true);
    award.setActive(false);
    DrawItem* self = &item;
    o.add<eng::Button>().addListener([self] { self->Btn_OnSelectBoxClick(); });
    return o;
}

}  // namespace

eng::SceneObject& buildLuckDrawDlg(eng::SceneObject& uiRoot) {
    eng::World& world = uiRoot.world();
    if (!world.hasTemplate(LuckDrawDlg::kItemTemplate))
        world.addTemplate(LuckDrawDlg::kItemTemplate, buildDrawItem);
    constexpr float w = 660, h = 1090;
    eng::SceneObject& o = eng::uiElement(uiRoot, "LuckDrawDlg");
    eng::rectOf(o).stretch();
    o.setActive(false);
    o.add<eng::SortingBand>(layers::kDialog);
    ui::rect(o, kDim);
    eng::SceneObject& p = eng::uiElement(o, "Panel");
    ui::place(p, ui::centered(0, -24, w, h));  // clear of the banner at the bottom
    roundRect(p, "Shadow", palette::Shadow.withAlpha(0.45f), 40, ui::centered(0, 14, w + 6, h + 6));
    eng::SceneObject& body = eng::uiElement(p, "Body");
    eng::rectOf(body).stretch();
    ui::rect(body, palette::PanelCream, 36);
    roundRect(p, "RibbonLip", palette::PurpleDark, 46, ui::at({0.5f, 0}, 0, -18, w - 170, 92));
    eng::Image& band = roundRect(p, "Ribbon", palette::Purple, 46, ui::at({0.5f, 0}, 0, -26, w - 170, 90));
    ui::labelChild(band.owner(), "Title", "Lucky Boxes", 42, ui::centered(0, -2, w - 190, 80), palette::White,
                   true)
        .outline = palette::PurpleDark;
    o.add<NewUIDlg>(UIDlgId::LuckDrawDlg);
    DlgAction& action = o.add<DlgAction>();
    action.target = &p;
    LuckDrawDlg& dlg = o.add<LuckDrawDlg>();
    dlg.dlgAction = &action;
    LuckDrawDlg* self = &dlg;

    // The top prize, in gold, above the boxes.
    eng::Image& top = roundRect(p, "TopPrize", palette::Gold, 40, ui::centered(0, -400, 440, 96));
    roundRect(top.owner(), "Lip", palette::GoldLight, 34, ui::centered(0, -4, 424, 80));
    ui::imageChild(top.owner(), "Tile", "prize_tile_top", ui::centered(-160, -4, 84, 84));
    ui::imageChild(top.owner(), "Gem", "gem", ui::centered(-160, -6, 54, 54));
    panelText(top.owner(), "Label", "Top prize", 32, ui::centered(-10, -4, 190, 60), palette::GoldDeep, true);
    dlg.higestJewelNumText = &panelText(top.owner(), "HigestJewelNumText", "x5", 44,
                                        ui::centered(140, -6, 130, 70), palette::GoldDeep, true);

    eng::SceneObject& group = eng::uiElement(p, "Group");
    ui::place(group, ui::centered(0, -52, 3 * kBoxSide + 36, 3 * kBoxSide + 36));
    dlg.groupTrans = &group;

    dlg.statusText = &panelText(p, "StatusText", "", 28, ui::centered(0, 258, 560, 44), InkSoft, true);

    // The keys of this visit, each in its place.
    eng::SceneObject& keys = eng::uiElement(p, "Keys");
    ui::place(keys, ui::centered(0, 340, 400, 110));
    for (int i = 0; i < 3; ++i) {
        eng::Image& frame = roundRect(keys, "Frame" + std::to_string(i), palette::rgb(0xEFDDBA), 24,
                                      ui::centered(static_cast<float>(i - 1) * 124, 0, 100, 100));
        ui::imageChild(frame.owner(), "Place", "key", ui::centered(0, 0, 84, 84)).color =
            eng::Color{70, 86, 120, 90};
        eng::Image& key = ui::imageChild(frame.owner(), "Key", "key", ui::centered(0, 0, 84, 84));
        key.fillMethod = eng::FillMethod::Vertical;
        dlg.keyImages[static_cast<size_t>(i)] = &key;
    }

    eng::Button& video = ui::button(p, "VedioButton", "button_green", "", ui::centered(0, 462, 360, 104),
                                    [self] { self->Btn_OnVedioGetKeyClick(); });
    eng::SceneObject& icon = eng::uiElement(video.owner(), "VideoIcon");
    ui::place(icon, ui::at({0, 0.5f}, 26, -4, 64, 64));
    ui::image(icon, "icon_video").raycastTarget = false;
    icon.add<VedioButtonAnimation>();
    ui::imageChild(video.owner(), "Key", "key", ui::at({0, 0.5f}, 104, -4, 60, 60));
    ui::labelChild(video.owner(), "Label", "+3 Keys", 38, ui::at({0, 0.5f}, 164, -4, 180, 80), palette::White,
                   true)
        .raycastTarget = false;
    dlg.vedioBtn = &video.owner();
    dlg.vedioBtn->setActive(false);
    eng::Button& close = ui::button(p, "CloseButton", "icon_close", "", ui::at({1, 0}, 20, -20, 78, 78),
                                    [self] { self->Btn_OnExitClick(); });
    dlg.closeBtnGo = &close.owner();
    dlg.closeBtnGo->setActive(false);
    return o;
}

}  // namespace vx
