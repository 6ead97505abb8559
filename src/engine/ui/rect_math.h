#pragma once
// Inside the UI toolkit: placing a rect transform in its parent, and the scale-and-move maps of nesting.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"

namespace eng::detail {

// The rect of an element inside a parent rect, both in the parent's unscaled space.
inline RectF placeIn(const RectTransform& rt, const RectF& parent) {
    const float w = (rt.anchorMax.x - rt.anchorMin.x) * parent.w + rt.sizeDelta.x;
    const float h = (rt.anchorMax.y - rt.anchorMin.y) * parent.h + rt.sizeDelta.y;
    const float refX =
        parent.x + parent.w * (rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x);
    const float refY =
        parent.y + parent.h * (rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y);
    const float px = refX + rt.anchoredPosition.x, py = refY + rt.anchoredPosition.y;
    return {px - rt.pivot.x * w, py - rt.pivot.y * h, w, h};
}

// Scales about the pivot of `r` by the object's own scale, after the parent's mapping.
inline RectTransform::Affine compose(const RectTransform::Affine& parent, const RectF& r,
                                     const RectTransform& rt, const Vec3& scale) {
    const float px = r.x + rt.pivot.x * r.w, py = r.y + rt.pivot.y * r.h;
    // own(p) = pivot + s (p - pivot); then parent.
    RectTransform::Affine own{scale.x, scale.y, px - scale.x * px, py - scale.y * py};
    return {parent.sx * own.sx, parent.sy * own.sy, parent.sx * own.tx + parent.tx,
            parent.sy * own.ty + parent.ty};
}

inline RectF mapRect(const RectTransform::Affine& a, const RectF& r) {
    Vec2 p0 = a.apply({r.x, r.y}), p1 = a.apply({r.x + r.w, r.y + r.h});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
}

inline RectF intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace eng::detail
