#include "ui/gallery/page_scroller.h"

#include <algorithm>

#include "core/config/plane_merge_config.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "merge/plane_merge_mgr.h"
#include "merge/shop_rules.h"
#include "services/advertise_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

// ---- The pager ----

void PageScroller::awake() {
    if (!rect) rect = owner().get<eng::ScrollView>();
}

void PageScroller::onEnable() {
    if (rect) rect->setNormalizedPosition(0);
    horizontalNormalizedPosition = 0;
    currentItemIndex = -1;
}

float PageScroller::position() const {
    return rect ? rect->normalizedPosition() : horizontalNormalizedPosition;
}

void PageScroller::ResetPos(int count) {
    posList = shop::PagePositions(count);
    offset = posList.empty() ? 0.0185f : posList.front();
}

void PageScroller::setCurrent(int index) {
    if (index == currentItemIndex) return;
    currentItemIndex = index;
    OnItemChangedEvent(index);
}

void PageScroller::moveTo(int index) {
    targethorizontal = posList[static_cast<size_t>(index)];
    startTime = 0;
    stopMove = false;
    setCurrent(index);
}

void PageScroller::pageTo(int index) {
    index = std::max(index, 0);
    const int count = static_cast<int>(posList.size());
    if (index >= count - 1) {
        Debugger::Log("页码不存在" + std::to_string(count));
        return;
    }
    moveTo(index);
}

void PageScroller::HandleOnLeftClick() {
    if (currentItemIndex > 0) pageTo(currentItemIndex - 1);
}

void PageScroller::HandleOnRightClick() {
    if (currentItemIndex < static_cast<int>(posList.size()) - 1) pageTo(currentItemIndex + 1);
}

void PageScroller::OnBeginDrag() {
    isDrag = true;
    startDragHorizontal = position();
}

void PageScroller::OnEndDrag() {
    isDrag = false;
    const float end = position();
    const float projected = std::clamp(end + (end - startDragHorizontal) * sensitivity, 0.f, 1.f);
    const int page = shop::NearestPage(posList, projected);
    if (page >= 0) moveTo(page);
}

void PageScroller::update() {
    horizontalNormalizedPosition = position();
    eng::Input& in = input();
    if (in.keyDown(eng::Key::K)) HandleOnLeftClick();
    if (in.keyDown(eng::Key::L)) HandleOnRightClick();
    if (isDrag || stopMove) return;
    startTime += time().deltaTime();
    const float t = std::min(startTime * smooting, 1.f);
    const float now = horizontalNormalizedPosition + (targethorizontal - horizontalNormalizedPosition) * t;
    if (rect) rect->setNormalizedPosition(now);
    horizontalNormalizedPosition = now;
    if (t >= 1) stopMove = true;
}

// ---- A page ----

void ScrollPlaneItem::InitItem(int level, const std::string& icon) {
    indexId = level;
    if (level <= 0 || level >= kSpacerLast) {
        ui::setShown(loadGo, false);
        ui::setShown(quesGo, false);
        return;
    }
    if (planeIcon) planeIcon->sprite = icon;
    if (text) text->text = std::to_string(level);
    if (lvText) lvText->text = "Lv." + std::to_string(level);
    if (const PlaneMergeInfo* row = PlaneMergeMgr::Instance().GetPlaneMergeInfo(level)) {
        const std::vector<int32_t> p = row->PercentValues();
        auto at = [&p](size_t i) { return i < p.size() ? p[i] : 0; };
        if (fireText) fireText->text = std::to_string(at(0) + at(1) + at(2));
        if (speedText) speedText->text = std::to_string(at(1));
        if (moveText) moveText->text = std::to_string(at(2));
        if (nameText) nameText->text = row->name;
    }
    ItemRefresh();
}

void ScrollPlaneItem::ItemRefresh() {
    if (indexId <= 0 || indexId >= kSpacerLast) {
        ui::setShown(loadGo, false);
        ui::setShown(quesGo, false);
        return;
    }
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    bool available = indexId <= planes.GetMaxUnlockLevel();
    if (indexId == planes.GetCurPlaneLevel() ||
        (AdvertiseMgr::Instance().IsShowMaxLevelPlane() && indexId == planes.TryOutPlaneLevel()))
        available = true;
    ui::setShown(loadGo, available);
    ui::setShown(quesGo, !available);
}

void ScrollPlaneItem::fade(const char* to, float alpha) {
    state = to;
    eng::CanvasGroup* g = owner().get<eng::CanvasGroup>();
    if (!g) g = &owner().add<eng::CanvasGroup>();
    // A page turned again before its fade ended fades from where it is to the new state.
    if (fade_) fade_->kill();
    fade_ = world().tweens().add(eng::tweenFade(*g, alpha, 0.1f));
}

void ScrollPlaneItem::FadeIn() { fade("FadeIn", 1); }
void ScrollPlaneItem::FadeOut() { fade("FadeOut", 0.5f); }

}  // namespace vx
