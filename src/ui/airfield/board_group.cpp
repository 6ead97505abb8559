#include "ui/airfield/board_group.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/params.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "merge/board_rules.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/sound_sys.h"
#include "progression/air_box_mgr.h"
#include "progression/guide_mgr.h"
#include "ui/airfield/board_card_anim.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/board_targets.h"
#include "ui/airfield/buy_panel.h"
#include "ui/airfield/main_window.h"
#include "ui/airfield/plane_box.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

namespace {

// One slot every kPitchX across and kPitchY down; the board is as tall as its rows.
constexpr float kPitchX = 170, kPitchY = 150;
constexpr float kSlotW = 164, kSlotH = 146, kPlaneSize = 126;
constexpr float kBoardW = 720;
constexpr float kBadgeRight = 62;  // the level badge's right edge, from the slot's left
constexpr eng::Color kBadge{255, 196, 40};

eng::Vec2 localOf(const eng::SceneObject& board, eng::Vec2 canvas) {
    eng::Vec2 local;
    if (auto* rt = board.get<eng::RectTransform>()) rt->screenToLocal(canvas, local);
    return local;
}

// A child placed at a point of the board given relative to the board's pivot.
void placeAtPivot(eng::SceneObject& o, const eng::SceneObject& board, eng::Vec2 local, eng::Vec2 size) {
    auto& rt = eng::rectOf(o);
    const auto* b = board.get<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = b ? b->pivot : eng::Vec2{0.5f, 0.5f};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = local;
    rt.sizeDelta = size;
}

}  // namespace

// ---- Building ----

void MergeGroup::layoutBoard(int rows) {
    auto& rt = eng::rectOf(owner());
    rt.sizeDelta = {kBoardW, static_cast<float>(std::max(rows, 1)) * kPitchY};
}

MergeItem& MergeGroup::createSlot(int id, int value, eng::Vec2 pos) {
    eng::SceneObject& slot = eng::uiElement(owner(), "Slot" + std::to_string(id));
    auto& rt = eng::rectOf(slot);
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = pos;
    rt.sizeDelta = {kSlotW, kSlotH};
    auto& pad = slot.add<eng::Image>();
    pad.sprite = "slot";
    pad.preserveAspect = true;

    eng::SceneObject& hi = eng::uiElement(slot, "Highlight");
    eng::rectOf(hi).stretch();
    auto& hiImg = hi.add<eng::Image>();
    hiImg.sprite = "slot_hi";
    hiImg.preserveAspect = true;
    hiImg.raycastTarget = false;
    hi.setActive(false);

    eng::SceneObject& plane = eng::uiElement(slot, "Plane");
    eng::rectOf(plane).center(0, -4, kPlaneSize, kPlaneSize);
    auto& planeImg = plane.add<eng::Image>();
    planeImg.preserveAspect = true;
    auto& anim = plane.add<UIPlaneItemAnimation>();
    anim.image = &planeImg;

    eng::SceneObject& badge = eng::uiElement(slot, "Badge");
    eng::rectOf(badge).at({0, 0}, kBadgeRight - 50, 2, 50, 34);
    auto& badgeImg = badge.add<eng::Image>();
    badgeImg.color = kBadge;
    badgeImg.radius = 18;
    badgeImg.raycastTarget = false;
    eng::SceneObject& level = eng::uiElement(badge, "Level");
    eng::rectOf(level).stretch();
    auto& levelText = level.add<eng::Text>();
    levelText.fontSize = 24;
    levelText.bold = true;
    levelText.color = eng::Color{90, 50, 0};

    // The coin text starts right of the level badge, a little below it, and rises beside it: never over it,
    // never touching it ("4" and "+59" read apart).
    eng::SceneObject& coinSpot = eng::uiElement(slot, "CoinSpot");
    eng::rectOf(coinSpot).center(-kSlotW / 2 + kBadgeRight + 10, -24, 10, 10);

    MergeItem& item = slot.add<MergeItem>();
    item.itemID = id;
    item.index = value;
    item.planeImage = &planeImg;
    item.levelGo = &badge;
    item.levelText = &levelText;
    item.planeAnim = &anim;
    item.girdlinesGo = &hi;
    item.createTrans = &coinSpot;
    item._mergeGroup = this;
    DragPlane& drag = plane.add<DragPlane>();
    drag.mergeGroupTransfrom = &owner();
    drag.item = &item;
    drag._mergeGroup = this;
    item.dragPlane = &drag;
    return item;
}

eng::SceneObject& MergeGroup::earningLayer() {
    eng::SceneObject* layer = owner().find("EarningTexts");
    if (!layer) {
        layer = &eng::uiElement(owner(), "EarningTexts");
        eng::rectOf(*layer).stretch();
    }
    // Last among the board's children: over every slot, and with no sorting order of its own, under every
    // panel of the window drawn after the board (the side menu, the hint finger, a dragged plane).
    if (layer->siblingIndex() != static_cast<int>(owner().children().size()) - 1) layer->setAsLastSibling();
    return *layer;
}

void MergeGroup::CreateCorvane(bool isFirstCreate) {
    if (isCreate) return;
    // Crates left from the last run show as their planes.
    if (isFirstCreate) MergeMgr::Instance().OpenLeftCrates();
    const std::vector<int> list = MergeMgr::Instance().GetPlaneList();
    const std::vector<int> rows = board::rowSizes(static_cast<int>(list.size()));
    layoutBoard(static_cast<int>(rows.size()));
    int id = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r]; ++c, ++id) {
            // Each row is centred, so a short last row sits in the middle.
            const float x = (static_cast<float>(c) - static_cast<float>(rows[r] - 1) / 2.f) * kPitchX;
            const float y = (static_cast<float>(r) + 0.5f) * kPitchY;
            MergeItem& item = createSlot(id, list[static_cast<size_t>(id)], {x, y});
            _itemList.push_back(&item);
            item.Refresh(isFirstCreate);
        }
    isCreate = true;
    gridLaidOut();
}

void MergeGroup::ReCreateCorvane() {
    if (isPointDown) {
        DragPlaneGirdlines(100, 100);
        SetDeleteButton(false);
    }
    DestroyDragImage();
    isPointDown = false;
    curDragItemID = -1;
    dragPointer_ = -1;
    for (auto it = _itemList.rbegin(); it != _itemList.rend(); ++it) {
        // Renamed on the way out: the new slot of the same name is the one found from now on.
        (*it)->owner().setName((*it)->owner().name() + "~");
        (*it)->owner().destroy();
    }
    _itemList.clear();
    popping_.clear();
    isCreate = false;
    CreateCorvane(false);
}

void MergeGroup::RefreshItem() {
    if (!isCreate) return;
    if (dropping_) {
        refreshDue_ = true;
        return;
    }
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    // A slot a new level opened joins the grid once the new plane has been celebrated.
    const bool slotComing = isMasked() && list.size() > _itemList.size();
    if (list.size() != _itemList.size() && !slotComing) {
        ReCreateCorvane();
        return;
    }
    for (size_t i = 0; i < _itemList.size(); ++i) {
        _itemList[i]->index = list[i];
        _itemList[i]->Refresh();
    }
}

void MergeGroup::MergeItemRefresh(int itemID) {
    MergeItem* it = item(itemID);
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    if (!it || itemID >= static_cast<int>(list.size())) return;
    it->index = list[static_cast<size_t>(itemID)];
    it->Refresh();
    if (it->index > 0 && it->planeAnim) it->planeAnim->Show();
}

MergeItem* MergeGroup::item(int id) const {
    if (id < 0 || id >= static_cast<int>(_itemList.size())) return nullptr;
    return _itemList[static_cast<size_t>(id)];
}

float MergeGroup::gridWidth() const {
    int widest = 0;
    for (int r : board::rowSizes(static_cast<int>(_itemList.size()))) widest = std::max(widest, r);
    return widest > 0 ? static_cast<float>(widest - 1) * kPitchX + kSlotW : 0.f;
}

void MergeGroup::DragPlaneGirdlines(int level, int curID) {
    for (MergeItem* it : _itemList) it->SetGirdlines(it->index == level && it->itemID != curID);
}

void MergeGroup::SetDeleteButton(bool isShow) {
    if (buyPanel)
        buyPanel->DeleteButtonSet(isShow);
    else if (dropDelete)
        dropDelete->DeleteButtonSet(isShow);
}

void MergeGroup::TrashFingerShow(bool isShow, int from) {
    hintSlot_ = isShow ? from : -1;
    if (buyPanel) {
        buyPanel->TrashFingerShow(isShow, from);
        return;
    }
    if (!trashFinger) return;
    const MergeItem* it = item(from);
    if (!isShow || !it || !dropDelete) {
        trashFinger->Show(false, {}, {});
        return;
    }
    const auto* trashRt = dropDelete->owner().get<eng::RectTransform>();
    const eng::Vec2 to = trashRt ? localOf(owner(), trashRt->worldCenter()) : eng::Vec2{};
    trashFinger->Show(true, localOf(owner(), it->position()), to);
}

bool MergeGroup::isSpeedUp() const {
    const EarningMgr* e = Published<EarningMgr>::Instance();
    return e && e->IsAddSpeedEarning();
}

bool MergeGroup::isFiveFold() const {
    const EarningMgr* e = Published<EarningMgr>::Instance();
    return e && e->IsFiveMultipleEarning();
}

// ---- The rest of the game ----

AirBoxType MergeGroup::lastBoxType() const { return AirBoxMgr::Instance().GetAirBoxType(); }

bool MergeGroup::isTutorialFinished() const {
    return GuideMgr::Instance().GetGuideSate() == GuideStep::Finish;
}

void MergeGroup::playSound(BoardSound s) const {
    SoundType type = SoundType::Merge;
    if (s == BoardSound::UnLock) type = SoundType::UnLock;
    if (s == BoardSound::OpenAirBox) type = SoundType::OpenAirBox;
    SoundSys::Instance().PlaySoundByType(type);
}

void MergeGroup::landQueuedBoxes() const { AirBoxMgr::Instance().UpdateCreateAirBox(); }

void MergeGroup::setInputMask(bool on) const {
    if (auto* w = MainWindow::Instance()) w->SetMaskGoActive(on);
}

// ---- Lifecycle ----

void MergeGroup::onEnable() {
    if (isCreate) RefreshItem();
    CreateCorvane(true);
    refreshSub_ = MergeMgr::Instance().OnRefreshCorvane.subscribe([this] { RefreshItem(); });
    creditBattle();
    landQueuedBoxes();
}

void MergeGroup::onDisable() {
    refreshSub_.reset();
    // A drag cut short by the board going away hears no end: finish it here.
    FinishDrag();
    DestroyDragImage();
}

void MergeGroup::creditBattle() {
    MergeMgr& m = MergeMgr::Instance();
    if (!m.isPlayingGame() || !isTutorialFinished()) return;
    const int k = board::freeBoxCredit(m.GetGameTimer());
    if (k <= 0) return;
    for (int i = 0; i < k; ++i)
        if (!m.EarnFreeCrate()) break;
    // The battle is paid for: showing the board again before the next battle pays nothing more.
    m.ResetPlayTime();
    if (auto* w = MainWindow::Instance()) w->Refresh();
}

void MergeGroup::update() {
    MergeMgr& m = MergeMgr::Instance();
    if (!m.GetPlaneList().empty() && !m.IsFullVacancy() && isTutorialFinished()) {
        curTime += time().deltaTime();
        if (curTime >= totalTime) {
            curTime -= totalTime;
            m.EarnFreeCrate();
        }
    }
    updateTrashHint();
}

void MergeGroup::updateTrashHint() {
    const board::TrashHint h = board::trashHint(MergeMgr::Instance().GetPlaneList());
    switch (h.kind) {
        case board::TrashHint::Kind::Keep:
            break;
        case board::TrashHint::Kind::Hide:
            if (hintSlot_ != -1) TrashFingerShow(false, -1);
            break;
        case board::TrashHint::Kind::Show:
            if (hintSlot_ != h.slot) TrashFingerShow(true, h.slot);
            break;
    }
}

// ---- Dragging ----

bool MergeGroup::dragOwnedBy(const eng::PointerEventData& e) const {
    return isPointDown && e.pointerId == dragPointer_;
}

void MergeGroup::BeginDrag(MergeItem& from, const eng::PointerEventData& e) {
    // One plane at a time, and none while a new plane is being celebrated.
    if (isPointDown || isMasked() || from.index <= 0) return;
    isPointDown = true;
    curDragItemID = from.itemID;
    dragPointer_ = e.pointerId;

    eng::SceneObject& img = eng::uiElement(owner(), "dragPlane");
    const eng::Vec2 size =
        from.planeImage ? eng::rectOf(from.planeImage->owner()).sizeDelta : eng::Vec2{kPlaneSize, kPlaneSize};
    placeAtPivot(img, owner(), localOf(owner(), e.position), size);
    auto& pic = img.add<eng::Image>();
    if (from.planeImage) {
        pic.sprite = from.planeImage->sprite;
        pic.color = from.planeImage->color;
        pic.preserveAspect = from.planeImage->preserveAspect;
    }
    pic.color.a = 255;
    pic.raycastTarget = false;
    // Above the tutorial's cover while the tutorial runs.
    img.add<eng::SortingOrder>(isTutorialFinished() ? 6 : 12);
    dragImageGo = &img;
    if (from.dragPlane) from.dragPlane->draggingGo = &img;
    if (featureDrop) featureDrop->SetArmed(true);
    if (from.planeAnim) from.planeAnim->Fade(1, 0.5f, 0.35f);
}

void MergeGroup::Drag(MergeItem& from, const eng::PointerEventData& e) {
    if (!dragOwnedBy(e) || from.itemID != curDragItemID) return;
    if (dragImageGo) eng::rectOf(*dragImageGo).anchoredPosition = localOf(owner(), e.position);
    DragPlaneGirdlines(from.index, from.itemID);
    SetDeleteButton(true);
}

void MergeGroup::EndDrag(MergeItem& from, const eng::PointerEventData& e) {
    if (!dragOwnedBy(e) || from.itemID != curDragItemID) return;
    FinishDrag();
}

void MergeGroup::FinishDrag() {
    if (!isPointDown) return;
    DragPlaneGirdlines(100, 100);
    SetDeleteButton(false);
    if (MergeItem* from = item(curDragItemID)) from->Refresh();
    DestroyDragImage();
    isPointDown = false;
    curDragItemID = -1;
    dragPointer_ = -1;
    // Every card the finger passed over is clear again (a merged plane pops in on its own).
    for (MergeItem* it : _itemList) {
        if (it->index <= 0 || popping_.count(it->itemID) || !it->planeAnim || !it->planeImage) continue;
        const float a = it->planeImage->color.a / 255.f;
        if (a < 1) it->planeAnim->Fade(a, 1, 0.35f);
    }
}

void MergeGroup::DestroyDragImage() {
    if (featureDrop) featureDrop->SetArmed(false);
    if (!dragImageGo) return;
    dragImageGo->destroy();
    dragImageGo = nullptr;
    for (MergeItem* it : _itemList)
        if (it->dragPlane) it->dragPlane->draggingGo = nullptr;
}

int MergeGroup::draggedValue(const eng::PointerEventData& e) const {
    if (!dragOwnedBy(e)) return 0;
    const MergeItem* it = item(curDragItemID);
    return it && it->index > 0 ? it->index : 0;
}

int64_t MergeGroup::SellDragged(const eng::PointerEventData& e) {
    if (draggedValue(e) <= 0) return 0;
    MergeItem* it = item(curDragItemID);
    const int64_t refund = MergeMgr::Instance().Sell(it->itemID);
    it->index = MergeMgr::Instance().GetPlaneList()[static_cast<size_t>(it->itemID)];
    it->Refresh();
    return refund;
}

void MergeGroup::DropOnSlot(MergeItem& target, const eng::PointerEventData& e) {
    if (!dragOwnedBy(e)) return;
    MergeItem* source = item(curDragItemID);
    if (!source) return;
    // The model decides and saves; a crate landing meanwhile is shown once the drop has been played.
    dropping_ = true;
    const DropResult r = MergeMgr::Instance().Drop(source->itemID, target.itemID);
    dropping_ = false;
    if (r.method != MergeMethods::None) playDrop(r, target, *source);
    if (refreshDue_) {
        refreshDue_ = false;
        RefreshItem();
    }
}

void MergeGroup::playDrop(const DropResult& r, MergeItem& target, MergeItem& source) {
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    target.index = list[static_cast<size_t>(r.to)];
    source.index = list[static_cast<size_t>(r.from)];
    if (r.method == MergeMethods::Combie) {
        playMerge(r, target);
    } else {
        target.curMethods = r.method;
        if (target.dragPlane && source.dragPlane)
            std::swap(target.dragPlane->curTime, source.dragPlane->curTime);
        if (target.planeAnim && target.planeImage) {
            target.planeAnim->Fade(target.planeImage->color.a / 255.f, 1, 0.35f);
            target.planeAnim->ExChange_StartToAccept();
        }
    }
    _methodsInfo = ExchangeMethodsInfo{target.position(), source.position(), r.method};
    target.Refresh();
    source.Refresh();
    if (r.method == MergeMethods::Exchange && source.planeAnim)
        source.planeAnim->ExChange_AcceptToStart(_methodsInfo._startPos, _methodsInfo._targetPos);
    target.SetGirdlines(false);
    SetDeleteButton(false);
    DragPlaneGirdlines(100, 100);
    DestroyDragImage();
    // The dragged card may have gone with its plane, and then hears no end of the drag: end it here.
    FinishDrag();
}

void MergeGroup::playMerge(const DropResult& r, MergeItem& target) {
    if (target.dragPlane) target.dragPlane->curTime = 0;
    playSound(BoardSound::Merge);
    target.curMethods = MergeMethods::Combie;
    if (r.unlocked) {
        ++maskDepth_;
        setInputMask(true);
    }
    startMergeEffect(r);
}

void MergeGroup::startMergeEffect(const DropResult& r) {
    const int targetID = r.to, level = r.level;
    MergeItem* t = item(targetID);
    if (!t) return;
    popping_.insert(targetID);
    // The new plane stays hidden until the two old ones have met (a fade of the finger passing over it
    // is cut short).
    if (t->planeAnim) t->planeAnim->Fade(0, 0, 0);
    if (t->planeImage) t->planeImage->color.a = 0;
    const eng::Vec2 at = localOf(owner(), t->position());
    const eng::Vec2 size =
        t->planeImage ? eng::rectOf(t->planeImage->owner()).sizeDelta : eng::Vec2{kPlaneSize, kPlaneSize};
    auto seq = std::make_shared<eng::Sequence>();
    std::vector<eng::SceneObject*> copies;
    for (int i = 0; i < 2; ++i) {
        eng::SceneObject& c = eng::uiElement(owner(), i == 0 ? "image_1" : "image_2");
        placeAtPivot(c, owner(), at, size);
        auto& img = c.add<eng::Image>();
        img.sprite = boardPlaneSprite(level - 1);  // both copies show the level that merged
        img.preserveAspect = true;
        img.raycastTarget = false;
        c.add<eng::SortingOrder>(5);
        auto& rt = eng::rectOf(c);
        const float dx = i == 0 ? -200.f : 200.f;
        auto back = eng::tweenAnchored(rt, at, 0.2f);
        back->setEase(eng::Ease::InCubic);
        seq->insert(0, eng::tweenAnchored(rt, {at.x + dx, at.y}, 0.15f)).insert(0.15f, back);
        copies.push_back(&c);
    }
    seq->insertCallback(0.3f, [this, copies, targetID] {
        for (auto* c : copies) c->destroy();
        MergeItem* it = item(targetID);
        if (!it) return;
        it->PlayBurst();
        popIn(*it);
    });
    const bool unlocked = r.unlocked, slotOpened = r.slotOpened;
    seq->insertCallback(0.75f, [this, targetID, level, unlocked, slotOpened] {
        popping_.erase(targetID);
        MergeNewPlane(level, unlocked, slotOpened);
    });
    seq->bindTo(owner().lifeToken());
    world().tweens().add(seq);
}

void MergeGroup::popIn(MergeItem& it) {
    if (!it.planeImage) return;
    eng::SceneObject& card = it.planeImage->owner();
    it.planeImage->color = eng::Color{255, 255, 255, 0};
    world().tweens().add(eng::tweenFade(*it.planeImage, 1, 0.35f));
    card.transform().scale = {0.2f, 0.2f, 1};
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(card, {1.7f, 1.7f, 1}, 0.25f))
        .append(eng::tweenScale(card, {0.8f, 0.8f, 1}, 0.15f))
        .append(eng::tweenScale(card, {1, 1, 1}, 0.05f));
    seq->bindTo(card.lifeToken());
    world().tweens().add(seq);
}

void MergeGroup::MergeNewPlane(int level, bool unlocked, bool slotOpened) {
    if (unlocked) {
        playSound(BoardSound::UnLock);
        if (auto* ui = UIMgr::Instance()) ui->ShowTip(UITipId::UnLockTip, Params::Factory::Create(level));
        if (slotOpened || _itemList.size() != MergeMgr::Instance().GetPlaneList().size()) ReCreateCorvane();
        // The game hears of the new plane as the player sees it (its interstitial comes with the tip).
        PlaneMergeMgr::Instance().AnnounceUnlock(level);
    } else if (auto* w = MainWindow::Instance()) {
        w->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
    }
    if (unlocked && maskDepth_ > 0) --maskDepth_;
    if (maskDepth_ == 0) setInputMask(false);
}

void MergeGroup::TapSlot(MergeItem& slot) {
    if (isMasked() || isPointDown) return;
    if (slot.index < 0 && slot._planeBox) slot._planeBox->OpenPlaneBoxActive();
}

void MergeGroup::OnPlaneBoxOpened(MergeItem& slot) {
    playSound(BoardSound::OpenAirBox);
    slot.PlayBurst();
}

}  // namespace vx
