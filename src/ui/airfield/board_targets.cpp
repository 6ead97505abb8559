#include "ui/airfield/board_targets.h"

#include <cmath>
#include <memory>

#include "core/common.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/ui_effect_mgr.h"

namespace vx {

namespace {

// A puff that grows and clears, then goes.
class Puff final : public eng::Behaviour {
public:
    float after = 0.45f;
    void update() override {
        after -= time().deltaTime();
        if (after <= 0) owner().destroy();
    }
};

}  // namespace

// ---- DropDelete ----

int64_t DropDelete::SellPrice(int level) { return MergeMgr::SellPrice(level); }

void DropDelete::showSellPrice(int level) {
    if (!sellPriceGo) return;
    const int64_t price = SellPrice(level);
    if (price > 0 && sellPriceText) sellPriceText->text = "+" + Common::ConvertIntToString(price);
    if (sellPriceGo->activeSelf() != (price > 0)) sellPriceGo->setActive(price > 0);
}

void DropDelete::onPointerEnter(eng::PointerEventData& e) {
    // Players weigh a sale before they let go: a plane held over the trash shows its price.
    if (_mergeGroup) showSellPrice(_mergeGroup->draggedValue(e));
}

void DropDelete::onPointerExit(eng::PointerEventData&) { showSellPrice(0); }

void DropDelete::onEnable() {
    shown_ = false;
    showSellPrice(0);
    if (deleteImageGo) {
        deleteImageGo->setActive(false);
        deleteImageGo->transform().scale = {1, 1, 1};
    }
    if (greyDeleteImageGo) greyDeleteImageGo->setActive(true);
}

void DropDelete::DeleteButtonSet(bool isShow) {
    if (!isShow) showSellPrice(0);  // the drag is over, whether or not it ended here
    // Asked on every move of a drag: only a change of look restarts the animation.
    if (isShow == shown_) return;
    shown_ = isShow;
    if (routine_) stopRoutine(routine_);
    if (running_) running_->kill();
    routine_ = isActiveAndEnabled() ? startRoutine(animate(isShow)) : 0;
}

eng::Routine DropDelete::animate(bool isShow) {
    co_await eng::nextFrame();
    if (!deleteImageGo) co_return;
    if (isShow) {
        if (greyDeleteImageGo) greyDeleteImageGo->setActive(false);
        deleteImageGo->setActive(true);
        running_ = world().tweens().add(eng::tweenScale(*deleteImageGo, {1.3f, 1.3f, 1}, 0.3f));
    } else {
        running_ = world().tweens().add(eng::tweenScale(*deleteImageGo, {1, 1, 1}, 0.3f));
        co_await eng::seconds(0.3);
        deleteImageGo->setActive(false);
        if (greyDeleteImageGo) greyDeleteImageGo->setActive(true);
    }
}

void DropDelete::onDrop(eng::PointerEventData& e) {
    if (!_mergeGroup) return;
    const int level = _mergeGroup->draggedValue(e);
    if (level <= 0) return;
    // The coins fly from the trash to the counter; the model takes the plane and pays in one commit.
    if (auto* fx = UIEffectMgr::Instance())
        fx->MainWindowGoldAnimation_Delete(EffectNode::MainWindow, CurrencyType::Gold);
    _mergeGroup->SellDragged(e);
    _mergeGroup->DestroyDragImage();
    _mergeGroup->FinishDrag();
    DeleteButtonSet(false);
    smoke();
}

void DropDelete::smoke() {
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject& p = eng::uiElement(owner(), "Smoke");
        const float a = 2.1f * static_cast<float>(i);
        eng::rectOf(p).center(0, 0, 70, 70);
        auto& img = p.add<eng::Image>();
        img.color = eng::Color{235, 240, 248, 200};
        img.radius = 35;
        img.raycastTarget = false;
        p.transform().scale = {0.4f, 0.4f, 1};
        world().tweens().add(eng::tweenScale(p, {1.4f, 1.4f, 1}, 0.4f));
        world().tweens().add(
            eng::tweenAnchored(eng::rectOf(p), {40 * std::cos(a), -30 - 30 * std::sin(a)}, 0.4f));
        world().tweens().add(eng::tweenFade(img, 0, 0.4f));
        p.add<Puff>();
    }
}

// ---- FeatureDrop ----

void FeatureDrop::SetArmed(bool armed) {
    if (area) area->raycastTarget = armed;
    for (eng::SceneObject* o : {hintGo, cueGo})
        if (o && o->activeSelf() != armed) o->setActive(armed);
}

void FeatureDrop::onDrop(eng::PointerEventData& e) {
    if (!_mergeGroup) return;
    const int level = _mergeGroup->draggedValue(e);
    if (level <= 0) return;
    itemID = level;
    _mergeGroup->DestroyDragImage();
    _mergeGroup->FinishDrag();
    if (auto* w = MainWindow::Instance(); w && w->board == &_mergeGroup->owner()) w->ShowcasePlane(level);
    PlaneMergeMgr::Instance().SwitchPlane(level);
}

// ---- TrashFinger ----

void TrashFinger::Show(bool isShow, eng::Vec2 fromPos, eng::Vec2 toPos) {
    from = fromPos;
    to = toPos;
    t_ = 0;
    owner().setActive(isShow);
}

void TrashFinger::update() {
    t_ += time().deltaTime();
    if (t_ >= period) t_ -= period;
    // Slides for most of the period, rests on the trash, then starts over.
    const float k = std::min(1.f, t_ / (period * 0.7f));
    const float e = 1 - (1 - k) * (1 - k);
    if (auto* rt = owner().get<eng::RectTransform>())
        rt->anchoredPosition = {from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e};
    const float pulse = t_ > period * 0.7f ? 0.9f : 1.f;
    owner().transform().scale = {pulse, pulse, 1};
}

}  // namespace vx
