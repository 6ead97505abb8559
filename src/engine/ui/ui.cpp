#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/world.h"
#include "engine/ui/rect_math.h"

namespace eng {

namespace {

using detail::compose;
using detail::mapRect;
using detail::placeIn;

// The rect an element is placed in: its nearest ancestor's with one (plain grouping nodes are skipped, as
// the canvas does when it draws).
const RectTransform* parentRect(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (const auto* r = p->get<RectTransform>()) return r;
    // Null marks a root element: localRect() then uses the whole canvas as parent and toCanvas()
    // starts from the identity.
    return nullptr;
}

}  // namespace

// ---- RectTransform ----

RectTransform& RectTransform::center(float x, float y, float w, float h) {
    // With both anchors at one point the parent's size drops out and sizeDelta is the size itself.
    // In a 720 x 1280 parent at the origin, center(0, 0, 200, 100) gives the rect (260, 590, 200,
    // 100).
    anchorMin = anchorMax = pivot = {0.5f, 0.5f};
    anchoredPosition = {x, y};
    sizeDelta = {w, h};
    return *this;
}

RectTransform& RectTransform::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // Negative because the anchors already span the parent: an inset of 20 in a width of 720
    // leaves 680, with 20 on each side.
    sizeDelta = {-2 * inset, -2 * inset};
    return *this;
}

RectTransform& RectTransform::at(Vec2 anchor, float x, float y, float w, float h) {
    // Sharing anchor and pivot ties a corner to the same corner of the parent: anchor (1, 0) with
    // x = -10 puts the right edge 10 units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = {x, y};
    sizeDelta = {w, h};
    return *this;
}

namespace {

const RectF kCanvasRect{0, 0, kCanvasWidth, kCanvasHeight};
const RectTransform::Affine kCanvasMap{};

// Placements are told apart by a number never given twice in the process.
uint64_t nextPlacementStamp() {
    static uint64_t last = 0;
    return ++last;
}

}  // namespace

void RectTransform::place() const {
    const RectTransform* pr = parentRect(owner());
    if (pr) pr->place();
    const RectF& upLocal = pr ? pr->keptLocal_ : kCanvasRect;
    const Affine& upCanvas = pr ? pr->keptCanvas_ : kCanvasMap;
    const uint64_t upStamp = pr ? pr->stamp_ : 0;
    const Vec3& scale = owner().transform().scale;
    const Inputs now{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale.x, scale.y};
    // Compared bit for bit: what is kept is then exactly what placing again would give.
    if (stamp_ != 0 && pr == keptParent_ && upStamp == keptParentStamp_ &&
        std::memcmp(&now, &keptFrom_, sizeof now) == 0)
        return;
    keptFrom_ = now;
    keptLocal_ = placeIn(*this, upLocal);
    keptCanvas_ = compose(upCanvas, keptLocal_, *this, scale);
    keptParent_ = pr;
    keptParentStamp_ = upStamp;
    stamp_ = nextPlacementStamp();
}

RectF RectTransform::localRect() const {
    place();
    return keptLocal_;
}

RectTransform::Affine RectTransform::toCanvas() const {
    place();
    return keptCanvas_;
}

RectF RectTransform::worldRect() const {
    place();
    return mapRect(keptCanvas_, keptLocal_);
}

Vec2 RectTransform::worldCenter() const {
    RectF r = worldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

Vec2 RectTransform::size() const {
    RectF r = localRect();
    return {r.w, r.h};
}

bool RectTransform::screenToLocal(Vec2 p, Vec2& local) const {
    place();
    const Affine& a = keptCanvas_;
    if (a.sx == 0 || a.sy == 0) return false;
    const RectF& r = keptLocal_;
    const Vec2 own{(p.x - a.tx) / a.sx, (p.y - a.ty) / a.sy};
    local = {own.x - (r.x + pivot.x * r.w), own.y - (r.y + pivot.y * r.h)};
    return true;
}

// ---- Graphics ----

void Image::emit(DrawList& out, const RectF& rect, float alpha, float rotation) const {
    DrawCmd c;
    c.rect = rect;
    if (preserveAspect && aspect > 0 && rect.h > 0) {
        const float want = aspect, have = rect.w / rect.h;
        // Shrinks the longer side and centres the result: a 200 x 100 rect with aspect 1 becomes
        // 100 x 100, moved right by 50.
        if (have > want) {
            const float w = rect.h * want;
            c.rect = {rect.x + (rect.w - w) / 2, rect.y, w, rect.h};
        } else {
            const float h = rect.w / want;
            c.rect = {rect.x, rect.y + (rect.h - h) / 2, rect.w, h};
        }
    }
    c.color = color.withAlpha(alpha);
    c.rotation = rotation;
    if (sprite.empty()) {
        c.kind = DrawKind::Rect;
        c.radius = radius;
        if (fillAmount < 1) {
            // A plain bar: crop the rect itself.
            const float f = std::clamp(fillAmount, 0.f, 1.f);
            if (fillMethod == FillMethod::Vertical) {
                // y points down, so the top edge moves and the bottom stays: at 0.25 a bar 100
                // high starts 75 lower and is 25 high.
                c.rect.y += c.rect.h * (1 - f);
                c.rect.h *= f;
            } else {
                c.rect.w *= f;
            }
        }
    } else {
        c.kind = DrawKind::Sprite;
        c.sprite = sprite;
        // The rect stays whole here; the fraction travels with the command.
        c.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
        c.fillMethod = fillMethod;
    }
    // Tested after the crop, so a plain bar filled to 0 emits nothing.
    if (c.color.a == 0 || c.rect.w <= 0 || c.rect.h <= 0) return;
    out.cmds.push_back(std::move(c));
}

void Text::emit(DrawList& out, const RectF& rect, float alpha, float rotation) const {
    if (text.empty()) return;
    DrawCmd c;
    c.kind = DrawKind::Text;
    c.rect = rect;
    c.color = color.withAlpha(alpha);
    if (c.color.a == 0) return;
    c.rotation = rotation;
    c.text = text;
    c.fontSize = fontSize;
    c.bold = bold;
    c.hAlign = hAlign;
    c.vAlign = vAlign;
    c.outline = outline.withAlpha(alpha);
    out.cmds.push_back(std::move(c));
}

// ---- Button ----

void Button::click() {
    if (!interactable) return;
    auto copy = listeners_;  // a listener may change the list
    // Listeners cleared during this loop still run; added ones wait for the next click.
    for (auto& f : copy) f();
}

void Button::onPointerDown(PointerEventData&) {
    if (!interactable) return;
    pressed_ = true;
    if (onPressChanged) onPressChanged(true);
}

void Button::onPointerUp(PointerEventData&) {
    // Tests pressed_ rather than interactable, so a button switched off during a press still
    // reports its release.
    if (!pressed_) return;
    pressed_ = false;
    if (onPressChanged) onPressChanged(false);
}

void Button::onPointerClick(PointerEventData&) {
    if (interactable && world().buttonTapped) world().buttonTapped();
    click();
}

// ---- ScrollView ----

void ScrollView::onBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = 0;
}

namespace {
// Returns a reference so that callers can change the chosen axis in place.
float& along(Vec2& v, bool vertical) { return vertical ? v.y : v.x; }
float along(const RectF& r, bool vertical) { return vertical ? r.y : r.x; }
}  // namespace

void ScrollView::onDrag(PointerEventData& e) {
    if (!content) return;
    auto* rt = content->get<RectTransform>();
    if (!rt) return;
    Vec2 delta = e.delta;
    const float d = along(delta, vertical);
    along(rt->anchoredPosition, vertical) += d;
    const float dt = time().unscaledDeltaTime();
    // Set before clampContent(), which zeroes it at an edge. A step of 12 units in 0.016 s gives
    // 750 units per second; with no time passed the last speed stays.
    if (dt > 0) velocity_ = d / dt;
    clampContent();
}

void ScrollView::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::update() {
    if (dragging_ || !content || std::fabs(velocity_) < 1) return;
    auto* rt = content->get<RectTransform>();
    if (!rt) return;
    const float dt = time().unscaledDeltaTime();
    along(rt->anchoredPosition, vertical) += velocity_ * dt;
    // The power makes the slowing independent of frame rate: at 0.135, a speed of 1000 is 135
    // after one second, however many frames that took.
    velocity_ *= std::pow(decelerationRate, dt);
    clampContent();
}

void ScrollView::clampContent() {
    auto* rt = content ? content->get<RectTransform>() : nullptr;
    auto* view = owner().get<RectTransform>();
    if (!rt || !view) return;
    // The content's leading edge may go from the view's leading edge to (view length - content length).
    Vec2 viewSize = view->size(), contentSize = rt->size();
    // A view of 600 with content of 1500 lets the lead run from -900 to 0. Content shorter than
    // the view gives 0 for both ends, which pins it to the leading edge and keeps the clamp's
    // bounds in order.
    const float minPos = std::min(0.f, along(viewSize, vertical) - along(contentSize, vertical));
    const float lead = along(rt->localRect(), vertical) - along(view->localRect(), vertical);
    float clamped = std::clamp(lead, minPos, 0.f);
    if (clamped != lead) {
        // Moving anchoredPosition shifts the rect by the same amount whatever the anchors, so
        // adding the difference is enough.
        along(rt->anchoredPosition, vertical) += clamped - lead;
        velocity_ = 0;
    }
}

float ScrollView::normalizedPosition() const {
    auto* rt = content ? content->get<RectTransform>() : nullptr;
    auto* view = owner().get<RectTransform>();
    if (!rt || !view) return 0;
    Vec2 viewSize = view->size(), contentSize = rt->size();
    const float range = along(contentSize, vertical) - along(viewSize, vertical);
    // Content that fits has nowhere to scroll; this also avoids dividing by zero.
    if (range <= 0) return 0;
    return std::clamp(-(along(rt->localRect(), vertical) - along(view->localRect(), vertical)) / range, 0.f,
                      1.f);
}

void ScrollView::setNormalizedPosition(float v) {
    auto* rt = content ? content->get<RectTransform>() : nullptr;
    auto* view = owner().get<RectTransform>();
    if (!rt || !view) return;
    Vec2 viewSize = view->size(), contentSize = rt->size();
    const float range = std::max(0.f, along(contentSize, vertical) - along(viewSize, vertical));
    const float lead = along(rt->localRect(), vertical) - along(view->localRect(), vertical);
    // The wanted lead is -v * range, and the current lead is subtracted to get the shift: with
    // range 900, v = 0.5 and lead -200, it moves by -250 to -450.
    along(rt->anchoredPosition, vertical) += -std::clamp(v, 0.f, 1.f) * range - lead;
}

// ---- Builders ----

SceneObject& uiElement(SceneObject& parent, std::string name) {
    SceneObject& o = parent.createChild(std::move(name));
    o.add<RectTransform>();
    return o;
}

RectTransform& rectOf(SceneObject& o) {
    // Adds a RectTransform only if there is none, so an existing placement is kept.
    if (auto* r = o.get<RectTransform>()) return *r;
    return o.add<RectTransform>();
}

}  // namespace eng
