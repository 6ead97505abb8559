#include "core/motion.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace vx {

namespace {
constexpr float kPi = 3.14159265358979f;
}

eng::Vec3 localPositionOf(const eng::SceneObject& o) {
    if (auto* rt = o.get<eng::RectTransform>()) return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    return o.transform().position;
}

void setLocalPositionOf(eng::SceneObject& o, eng::Vec3 v) {
    if (auto* rt = o.get<eng::RectTransform>())
        rt->anchoredPosition = {v.x, v.y};
    else
        o.transform().position = v;
}

eng::Vec3 BezierMove::At(float t) const {
    const float u = 1 - t;
    return (from * u + skewing * t) * u + (skewing * u + to * t) * t;
}

void BezierMove::awake() {
    // The control point: the direction of flight turned by the bend angle, at the bend radius from the start.
    const eng::Vec3 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const eng::Vec3 unit = len > 0 ? d * (1.f / len) : eng::Vec3{};
    // y points down on the canvas: a counter-clockwise turn on screen is a negative one in these axes.
    const float rad = -skewAngle * kPi / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    skewing = from + eng::Vec3{unit.x * cs - unit.y * sn, unit.x * sn + unit.y * cs, unit.z} * skewRedius;
    const int n = std::max(pointCount, 1);
    linePointList.clear();
    linePointList.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) linePointList.push_back(At(static_cast<float>(i) / static_cast<float>(n)));
    setLocalPositionOf(owner(), from);
}

void BezierMove::update() {
    if (lineItem >= static_cast<int>(linePointList.size())) {
        owner().setActive(false);
        return;
    }
    _curTimer += eng::Behaviour::time().deltaTime();  // `time` is the flight's length here
    if (_curTimer > time / static_cast<float>(std::max(pointCount, 1))) {
        _curTimer = 0;
        setLocalPositionOf(owner(), linePointList[static_cast<size_t>(lineItem)]);
        ++lineItem;
    }
}

void DieTimer::update() {
    if (_curTime >= dieTime) {
        _curTime = 0;
        if (isHide)
            owner().setActive(false);
        else
            owner().destroy();
    }
    _curTime += time().deltaTime();
}

}  // namespace vx
