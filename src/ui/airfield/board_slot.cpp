#include "ui/airfield/board_slot.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/common.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "merge/board_rules.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "ui/airfield/board_card_anim.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/plane_box.h"

namespace vx {

namespace {

constexpr float kCrateSize = 118;
constexpr float kCoinTextW = 110;

std::string crateSprite(int level) {
    return "crate_" + std::to_string(std::clamp(level, 1, board::kTopLevel));
}

// The floating "+coins" of an earning cycle: drifts up and fades at its own pace, gone after 0.7 s.
class EarningText final : public eng::Behaviour {
public:
    float rise = 90, fade = 1.4f, life = 0.7f;
    eng::Text* text = nullptr;
    void update() override {
        const float dt = time().deltaTime();
        if (auto* rt = owner().get<eng::RectTransform>()) rt->anchoredPosition.y -= rise * dt;
        if (text) text->color.a = static_cast<uint8_t>(std::max(0.f, text->color.a - fade * 255.f * dt));
        life -= dt;
        if (life <= 0) owner().destroy();
    }
};

// Something short-lived that removes itself.
class Expire final : public eng::Behaviour {
public:
    float after = 0.5f;
    void update() override {
        after -= time().deltaTime();
        if (after <= 0) owner().destroy();
    }
};

}  // namespace

std::string boardPlaneSprite(int level) {
    const int l = std::clamp(level, 1, board::kTopLevel);
    if (const auto* icons = PlaneMergeMgr::Instance().planeIconListConfig)
        if (l <= static_cast<int>(icons->listIcons.size()))
            return icons->listIcons[static_cast<size_t>(l - 1)];
    return "plane_" + std::to_string(l);
}

// ---- MergeItem ----

void MergeItem::Refresh(bool isFirst) {
    if (isFirst && index < 0) index = -index;
    _pmType = index == 0  ? PlaneMergeType::None
              : index > 0 ? PlaneMergeType::Plane
                          : PlaneMergeType::PlaneBox;
    const bool plane = index > 0;
    if (planeImage) {
        if (plane) planeImage->sprite = boardPlaneSprite(index);
        planeImage->owner().setActive(plane);
    }
    if (levelGo) levelGo->setActive(plane);
    if (levelText && plane) levelText->text = std::to_string(index);
    if (index < 0) {
        if (!_planeBox)
            makeCrate();
        else if (_planeBox->crateImage)
            _planeBox->crateImage->sprite = crateSprite(-index);
    } else {
        removeCrate();
    }
    SetGirdlines(false);
}

void MergeItem::makeCrate() {
    eng::SceneObject& crate = eng::uiElement(owner(), "Crate");
    crate.setActive(false);  // configured first, then enabled: the crate lands when it is enabled
    auto& rt = eng::rectOf(crate);
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {0.5f, 1.f};  // hangs from its bottom centre, so it squashes onto the ground
    rt.sizeDelta = {kCrateSize, kCrateSize};
    eng::SceneObject& glow = eng::uiElement(crate, "VideoGlow");
    eng::rectOf(glow).stretch(-14);
    auto& g = glow.add<eng::Image>();
    g.color = eng::Color{255, 222, 90, 150};
    g.radius = 40;
    g.raycastTarget = false;
    auto& img = crate.add<eng::Image>();
    img.sprite = crateSprite(-index);
    img.raycastTarget = false;
    eng::SceneObject& lucency = eng::uiElement(crate, "Lucency");
    eng::rectOf(lucency).stretch(6);
    auto& l = lucency.add<eng::Image>();
    l.color = eng::Color{255, 255, 255, 110};
    l.radius = 22;
    l.raycastTarget = false;
    eng::SceneObject& mark = eng::uiElement(crate, "TypeMark");
    eng::rectOf(mark).at({1, 1}, 4, 4, 54, 54);
    auto& m = mark.add<eng::Image>();
    m.raycastTarget = false;
    PlaneBox& box = crate.add<PlaneBox>();
    box._mergeItem = this;
    box.crateImage = &img;
    box.lucencyImage = &l;
    box.typeMark = &m;
    box.vedioEffectPre = &glow;
    box.boxType = _mergeGroup ? _mergeGroup->lastBoxType() : AirBoxType::FreeBox;
    _planeBox = &box;
    crate.setActive(true);
}

void MergeItem::removeCrate() {
    if (!_planeBox) return;
    _planeBox->owner().destroy();
    _planeBox = nullptr;
}

void MergeItem::OpenPlaneBox() {
    if (owner().destroyed()) return;  // the grid is being rebuilt: the new slot has its own crate
    if (index >= 0) {                 // the slot changed meanwhile: only the crate goes
        removeCrate();
        return;
    }
    MergeMgr::Instance().OpenCrate(itemID);
    index = -index;
    Refresh();
    if (planeAnim) planeAnim->Show();
    if (_mergeGroup) _mergeGroup->OnPlaneBoxOpened(*this);
}

void MergeItem::OnLineEarning() {
    if (index <= 0) return;
    int64_t gold = PlaneMergeMgr::Instance().GetPlaneProductGoldNumber(index);
    if (_mergeGroup && _mergeGroup->isFiveFold()) gold *= 5;
    eng::SceneObject& o = eng::uiElement(_mergeGroup ? _mergeGroup->earningLayer() : owner(), "CoinText");
    placeCoinText(o);
    auto& t = o.add<eng::Text>();
    t.text = "+" + Common::ConvertIntToString(gold);
    t.hAlign = eng::HAlign::Left;
    t.fontSize = 26;
    t.bold = true;
    t.color = eng::Color{255, 226, 90};
    t.outline = eng::Color{90, 50, 0, 200};
    auto& e = o.add<EarningText>();
    e.text = &t;
    // Each text at its own pace, so a full airfield does not pulse in step.
    e.rise = 150.f * random().range(0.4f, 0.6f);
    e.fade = 2.4f * random().range(0.4f, 0.6f);
}

void MergeItem::placeCoinText(eng::SceneObject& text) const {
    // At the coin spot, in the coordinates of the layer it rises in (the board's, or this slot's own).
    eng::Vec2 at{};
    if (createTrans && createTrans != &owner()) at = eng::rectOf(*createTrans).anchoredPosition;
    auto& rt = eng::rectOf(text);
    if (_mergeGroup && text.parent() != &owner()) {
        const auto& slot = eng::rectOf(owner());
        rt.anchorMin = slot.anchorMin;
        rt.anchorMax = slot.anchorMax;
        at = at + slot.anchoredPosition;
    }
    rt.pivot = {0, 0.5f};  // grows to the right, away from the badge
    rt.anchoredPosition = at;
    rt.sizeDelta = {kCoinTextW,
                    40};  // the widest short number ("+19.6t") and no further: clear of the next badge
}

void MergeItem::PlayBurst() {
    eng::SceneObject& ring = eng::uiElement(owner(), "Burst");
    eng::rectOf(ring).center(0, 0, 150, 150);
    auto& img = ring.add<eng::Image>();
    img.color = eng::Color{255, 236, 140, 220};
    img.radius = 75;
    img.raycastTarget = false;
    ring.transform().scale = {0.3f, 0.3f, 1};
    world().tweens().add(eng::tweenScale(ring, {1.3f, 1.3f, 1}, 0.35f));
    world().tweens().add(eng::tweenFade(img, 0, 0.35f));
    ring.add<Expire>().after = 0.4f;
}

void MergeItem::SetGirdlines(bool on) {
    if (girdlinesGo && girdlinesGo->activeSelf() != on) girdlinesGo->setActive(on);
}

eng::Vec2 MergeItem::position() const {
    auto* rt = owner().get<eng::RectTransform>();
    return rt ? rt->worldCenter() : eng::Vec2{};
}

void MergeItem::onDrop(eng::PointerEventData& e) {
    if (_mergeGroup) _mergeGroup->DropOnSlot(*this, e);
}

void MergeItem::onPointerClick(eng::PointerEventData&) {
    if (_mergeGroup) _mergeGroup->TapSlot(*this);
}

void MergeItem::onPointerEnter(eng::PointerEventData&) {
    if (!_mergeGroup || !_mergeGroup->isPointDown || _mergeGroup->curDragItemID == itemID || index <= 0)
        return;
    if (planeAnim && planeImage) planeAnim->Fade(planeImage->color.a / 255.f, 0.5f, 0.35f);
}

void MergeItem::onPointerExit(eng::PointerEventData&) {
    if (!_mergeGroup || !_mergeGroup->isPointDown || _mergeGroup->curDragItemID == itemID || index <= 0)
        return;
    if (planeAnim && planeImage && planeImage->color.a < 255)
        planeAnim->Fade(planeImage->color.a / 255.f, 1, 0.35f);
}

// ---- DragPlane ----

void DragPlane::onEnable() {
    // Planes start out of step, so their coin texts do not rise together.
    curTime = random().range(0.f, 3.5f);
    if (curTime >= 3.5f) curTime = 0;
}

void DragPlane::update() {
    const bool speedUp = _mergeGroup && _mergeGroup->isSpeedUp();
    totalTime = speedUp ? 2.5f : 5.f;
    curTime += time().deltaTime();
    if (curTime < totalTime) return;
    curTime -= totalTime;
    if (item) item->OnLineEarning();
    if (speedUp) coinBurst();
}

void DragPlane::coinBurst() {
    for (int i = 0; i < 4; ++i) {
        eng::SceneObject& c = eng::uiElement(owner(), "CoinBurst");
        eng::rectOf(c).center(0, 0, 34, 34);
        auto& img = c.add<eng::Image>();
        img.sprite = "coin";
        img.raycastTarget = false;
        const float dx = -60.f + 40.f * static_cast<float>(i);
        world().tweens().add(
            eng::tweenAnchored(eng::rectOf(c), {dx, -70.f - 10.f * static_cast<float>(i % 2)}, 0.45f));
        world().tweens().add(eng::tweenFade(img, 0, 0.5f));
        c.add<Expire>().after = 0.5f;
    }
}

void DragPlane::onBeginDrag(eng::PointerEventData& e) {
    if (_mergeGroup && item) _mergeGroup->BeginDrag(*item, e);
}

void DragPlane::onDrag(eng::PointerEventData& e) {
    if (_mergeGroup && item) _mergeGroup->Drag(*item, e);
}

void DragPlane::onEndDrag(eng::PointerEventData& e) {
    if (_mergeGroup && item) _mergeGroup->EndDrag(*item, e);
}

}  // namespace vx
