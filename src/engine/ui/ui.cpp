#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"

namespace eng {

namespace {

// The rect of an element inside a parent rect, both in the parent's unscaled space.
RectF placeIn(const RectTransform& rt, const RectF& parent) {
    const float w = (rt.anchorMax.x - rt.anchorMin.x) * parent.w + rt.sizeDelta.x;
    const float h = (rt.anchorMax.y - rt.anchorMin.y) * parent.h + rt.sizeDelta.y;
    const float refX = parent.x + parent.w * (rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x);
    const float refY = parent.y + parent.h * (rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y);
    const float px = refX + rt.anchoredPosition.x, py = refY + rt.anchoredPosition.y;
    return {px - rt.pivot.x * w, py - rt.pivot.y * h, w, h};
}

// Scales about the pivot of `r` by the object's own scale, after the parent's mapping.
RectTransform::Affine compose(const RectTransform::Affine& parent, const RectF& r, const RectTransform& rt,
                              const Vec3& scale) {
    const float px = r.x + rt.pivot.x * r.w, py = r.y + rt.pivot.y * r.h;
    // own(p) = pivot + s (p - pivot); then parent.
    RectTransform::Affine own{scale.x, scale.y, px - scale.x * px, py - scale.y * py};
    return {parent.sx * own.sx, parent.sy * own.sy, parent.sx * own.tx + parent.tx, parent.sy * own.ty + parent.ty};
}

RectF mapRect(const RectTransform::Affine& a, const RectF& r) {
    Vec2 p0 = a.apply({r.x, r.y}), p1 = a.apply({r.x + r.w, r.y + r.h});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
}

// The rect an element is placed in: its nearest ancestor's with one (plain grouping nodes are skipped, as
// the canvas does when it draws).
const RectTransform* parentRect(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (const auto* r = p->get<RectTransform>()) return r;
    return nullptr;
}

RectF intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

// ---- RectTransform ----

RectTransform& RectTransform::center(float x, float y, float w, float h) {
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
    sizeDelta = {-2 * inset, -2 * inset};
    return *this;
}

RectTransform& RectTransform::at(Vec2 anchor, float x, float y, float w, float h) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = {x, y};
    sizeDelta = {w, h};
    return *this;
}

RectF RectTransform::localRect() const {
    const RectTransform* pr = parentRect(owner());
    return placeIn(*this, pr ? pr->localRect() : RectF{0, 0, kCanvasWidth, kCanvasHeight});
}

RectTransform::Affine RectTransform::toCanvas() const {
    const RectTransform* pr = parentRect(owner());
    Affine parent = pr ? pr->toCanvas() : Affine{};
    return compose(parent, localRect(), *this, owner().transform().scale);
}

RectF RectTransform::worldRect() const { return mapRect(toCanvas(), localRect()); }

Vec2 RectTransform::worldCenter() const {
    RectF r = worldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

Vec2 RectTransform::size() const {
    RectF r = localRect();
    return {r.w, r.h};
}

bool RectTransform::screenToLocal(Vec2 p, Vec2& local) const {
    const Affine a = toCanvas();
    if (a.sx == 0 || a.sy == 0) return false;
    const RectF r = localRect();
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
                c.rect.y += c.rect.h * (1 - f);
                c.rect.h *= f;
            } else {
                c.rect.w *= f;
            }
        }
    } else {
        c.kind = DrawKind::Sprite;
        c.sprite = sprite;
        c.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
        c.fillMethod = fillMethod;
    }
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
    for (auto& f : copy) f();
}

void Button::onPointerDown(PointerEventData&) {
    if (!interactable) return;
    pressed_ = true;
    if (onPressChanged) onPressChanged(true);
}

void Button::onPointerUp(PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    if (onPressChanged) onPressChanged(false);
}

void Button::onPointerClick(PointerEventData&) { click(); }

// ---- ScrollView ----

void ScrollView::onBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollView::onDrag(PointerEventData& e) {
    if (!content) return;
    auto* rt = content->get<RectTransform>();
    if (!rt) return;
    rt->anchoredPosition.x += e.delta.x;
    const float dt = time().unscaledDeltaTime();
    if (dt > 0) velocity_ = e.delta.x / dt;
    clampContent();
}

void ScrollView::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::update() {
    if (dragging_ || !content || std::fabs(velocity_) < 1) return;
    auto* rt = content->get<RectTransform>();
    if (!rt) return;
    const float dt = time().unscaledDeltaTime();
    rt->anchoredPosition.x += velocity_ * dt;
    velocity_ *= std::pow(decelerationRate, dt);
    clampContent();
}

void ScrollView::clampContent() {
    auto* rt = content ? content->get<RectTransform>() : nullptr;
    auto* view = owner().get<RectTransform>();
    if (!rt || !view) return;
    // The content's left edge may go from the view's left edge to (view width - content width).
    const float viewW = view->size().x, contentW = rt->size().x;
    const float minX = std::min(0.f, viewW - contentW);
    const RectF r = rt->localRect(), v = view->localRect();
    const float left = r.x - v.x;
    float clamped = std::clamp(left, minX, 0.f);
    if (clamped != left) {
        rt->anchoredPosition.x += clamped - left;
        velocity_ = 0;
    }
}

float ScrollView::normalizedPosition() const {
    auto* rt = content ? content->get<RectTransform>() : nullptr;
    auto* view = owner().get<RectTransform>();
    if (!rt || !view) return 0;
    const float range = rt->size().x - view->size().x;
    if (range <= 0) return 0;
    return std::clamp(-(rt->localRect().x - view->localRect().x) / range, 0.f, 1.f);
}

void ScrollView::setNormalizedPosition(float v) {
    auto* rt = content ? content->get<RectTransform>() : nullptr;
    auto* view = owner().get<RectTransform>();
    if (!rt || !view) return;
    const float range = std::max(0.f, rt->size().x - view->size().x);
    const float left = rt->localRect().x - view->localRect().x;
    rt->anchoredPosition.x += -std::clamp(v, 0.f, 1.f) * range - left;
}

// ---- Canvas ----

void Canvas::awake() {
    if (!owner().get<RectTransform>()) owner().add<RectTransform>().stretch();
}

void Canvas::onDisable() {
    for (auto& [id, p] : pointers_) {
        p.down = false;
        p.hovered = nullptr;
        p.data = {};
    }
}

void Canvas::gather(std::vector<Item>& items) const {
    struct Ctx {
        RectF parentRect;
        RectTransform::Affine toCanvas;
        float alpha;
        float rotation;
        bool clipped;
        RectF clip;
        bool blocks;
        int order;
    };
    size_t seq = 0;
    std::function<void(const SceneObject&, const Ctx&)> walk = [&](const SceneObject& o, const Ctx& ctx) {
        if (!o.activeSelf() || o.destroyed()) return;
        Ctx c = ctx;
        const RectTransform* rt = o.get<RectTransform>();
        RectF local = ctx.parentRect;
        if (rt) {
            local = placeIn(*rt, ctx.parentRect);
            c.toCanvas = compose(ctx.toCanvas, local, *rt, o.transform().scale);
        }
        c.rotation += o.transform().rotation.z;
        if (auto* g = o.get<CanvasGroup>()) {
            c.alpha *= g->alpha;
            c.blocks = c.blocks && g->blocksRaycasts;
        }
        if (auto* s = o.get<SortingOrder>()) c.order = s->order;
        const RectF world = mapRect(c.toCanvas, local);
        if (o.get<RectMask>()) {
            c.clip = c.clipped ? intersect(c.clip, world) : world;
            c.clipped = true;
        }
        for (auto& b : o.behaviours())
            if (auto* g = dynamic_cast<const Graphic*>(b.get()))
                items.push_back(Item{g, world, c.alpha, c.rotation, c.clipped, c.clip, c.blocks, c.order, seq++});
        c.parentRect = local;
        for (auto& child : o.children()) walk(*child, c);
    };
    Ctx root{{0, 0, kCanvasWidth, kCanvasHeight}, {}, 1, 0, false, {}, true, 0};
    // The canvas object itself is the full canvas.
    for (auto& b : owner().behaviours())
        if (auto* g = dynamic_cast<const Graphic*>(b.get()))
            items.push_back(Item{g, root.parentRect, 1, 0, false, {}, true, 0, seq++});
    for (auto& child : owner().children()) walk(*child, root);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
}

void Canvas::draw(DrawList& out) const {
    if (!owner().activeInHierarchy()) return;
    std::vector<Item> items;
    gather(items);
    for (const Item& it : items) {
        const size_t before = out.cmds.size();
        it.graphic->emit(out, it.rect, it.alpha, it.rotation);
        if (it.clipped)
            for (size_t i = before; i < out.cmds.size(); ++i) {
                out.cmds[i].clipped = true;
                out.cmds[i].clip = it.clip;
            }
    }
}

SceneObject* Canvas::raycast(Vec2 p) const {
    if (!owner().activeInHierarchy()) return nullptr;
    std::vector<Item> items;
    gather(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocks) continue;
        if (it->clipped && !it->clip.contains(p.x, p.y)) continue;
        if (it->rect.contains(p.x, p.y)) return &it->graphic->owner();
    }
    return nullptr;
}

Canvas::Pointer& Canvas::pointer(int id) {
    for (auto& [pid, p] : pointers_)
        if (pid == id) return p;
    pointers_.emplace_back(id, Pointer{});
    pointers_.back().second.data.pointerId = id;
    return pointers_.back().second;
}

void Canvas::forgetGone(Pointer& p) {
    if (p.data.pointerPress && p.pressLife.expired()) p.data.pointerPress = nullptr;
    if (p.data.pointerDrag && p.dragLife.expired()) p.data.pointerDrag = nullptr;
    if (p.hovered && p.hoverLife.expired()) p.hovered = nullptr;
    p.data.hit = nullptr;
}

void Canvas::setHover(Pointer& p, SceneObject* now) {
    SceneObject* target = findHandlerObject<IPointerEnterHandler>(now);
    if (target == p.hovered) return;
    if (p.hovered)
        if (auto* h = findHandler<IPointerExitHandler>(p.hovered)) h->onPointerExit(p.data);
    p.hovered = target;
    p.hoverLife = target ? target->lifeToken() : std::weak_ptr<void>{};
    if (target)
        if (auto* h = findHandler<IPointerEnterHandler>(target)) h->onPointerEnter(p.data);
}

void Canvas::onDown(Pointer& p, Vec2 pos) {
    forgetGone(p);
    p.down = true;
    p.data.position = p.data.pressPosition = pos;
    p.data.delta = {};
    p.data.dragging = false;
    p.data.pointerDrag = nullptr;
    p.data.hit = raycast(pos);
    setHover(p, p.data.hit);
    p.data.pointerPress = p.data.hit;
    p.pressLife = p.data.hit ? p.data.hit->lifeToken() : std::weak_ptr<void>{};
    if (auto* h = findHandler<IPointerDownHandler>(p.data.hit)) h->onPointerDown(p.data);
}

void Canvas::onMove(Pointer& p, Vec2 pos) {
    forgetGone(p);
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    SceneObject* hit = raycast(pos);
    setHover(p, hit);
    if (!p.down) return;
    p.data.hit = hit;
    if (!p.data.dragging) {
        const Vec2 d = pos - p.data.pressPosition;
        if (std::hypot(d.x, d.y) < dragThreshold) return;
        SceneObject* dragObj = findHandlerObject<IDragHandler>(p.data.pointerPress);
        if (!dragObj) dragObj = findHandlerObject<IBeginDragHandler>(p.data.pointerPress);
        if (!dragObj) return;
        p.data.dragging = true;
        p.data.pointerDrag = dragObj;
        p.dragLife = dragObj->lifeToken();
        if (auto* h = findHandler<IBeginDragHandler>(dragObj)) h->onBeginDrag(p.data);
    }
    if (p.data.pointerDrag)
        if (auto* h = findHandler<IDragHandler>(p.data.pointerDrag)) h->onDrag(p.data);
}

void Canvas::onUp(Pointer& p, Vec2 pos) {
    if (!p.down) return;
    forgetGone(p);
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    p.down = false;
    SceneObject* hit = raycast(pos);
    p.data.hit = hit;
    if (auto* h = findHandler<IPointerUpHandler>(p.data.pointerPress)) h->onPointerUp(p.data);
    if (p.data.dragging) {
        // Nothing to drop once the dragged object has gone.
        if (p.data.pointerDrag && !p.data.pointerDrag->destroyed()) {
            if (auto* h = findHandler<IDropHandler>(hit)) h->onDrop(p.data);
            if (auto* h = findHandler<IEndDragHandler>(p.data.pointerDrag)) h->onEndDrag(p.data);
        }
    } else {
        SceneObject* pressClick = findHandlerObject<IPointerClickHandler>(p.data.pointerPress);
        SceneObject* upClick = findHandlerObject<IPointerClickHandler>(hit);
        if (pressClick && pressClick == upClick && pressClick->activeInHierarchy())
            if (auto* h = findHandler<IPointerClickHandler>(pressClick)) h->onPointerClick(p.data);
    }
    p.data.dragging = false;
    p.data.pointerDrag = nullptr;
    p.data.pointerPress = nullptr;
    if (p.data.pointerId != 0) setHover(p, nullptr);  // a lifted finger hovers nothing
}

void Canvas::earlyUpdate() {
    for (const InputEvent& e : input().events()) {
        const Vec2 pos{e.x, e.y};
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (!input().multiTouchEnabled()) {
                    bool other = false;
                    for (auto& [id, p] : pointers_)
                        if (id != e.pointer && p.down) other = true;
                    if (other) break;
                }
                onDown(pointer(e.pointer), pos);
                break;
            case InputEvent::Type::PointerMove: onMove(pointer(e.pointer), pos); break;
            case InputEvent::Type::PointerUp: onUp(pointer(e.pointer), pos); break;
            default: break;
        }
        if (!owner().activeInHierarchy()) return;
    }
}

// ---- Builders ----

SceneObject& uiElement(SceneObject& parent, std::string name) {
    SceneObject& o = parent.createChild(std::move(name));
    o.add<RectTransform>();
    return o;
}

RectTransform& rectOf(SceneObject& o) {
    if (auto* r = o.get<RectTransform>()) return *r;
    return o.add<RectTransform>();
}

}  // namespace eng
