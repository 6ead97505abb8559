#pragma once
// The UI toolkit: a canvas of 720 x 1280 reference units (y down) letterboxed into the window, rect
// transforms, images, texts, buttons, drag and drop, enter and exit, a horizontal scroll view, sorting
// order overrides and raycasts. Elements are scene objects carrying a RectTransform; their scene
// transform's scale and z rotation apply about the pivot (that is what tweens animate).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/scene_object.h"

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    bool operator==(const Vec2&) const = default;
};

constexpr float kCanvasWidth = 720, kCanvasHeight = 1280;

// Placement of an element in its parent's rect. The element's size is (anchorMax - anchorMin) × parent
// size + sizeDelta; its pivot sits at the anchor reference point plus anchoredPosition.
class RectTransform final : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 anchoredPosition, sizeDelta{100, 100};

    // Helpers for the common cases.
    RectTransform& center(float x, float y, float w, float h);  // pivot at (x, y) of the parent's centre
    RectTransform& stretch(float inset = 0);                    // fill the parent
    RectTransform& at(Vec2 anchor, float x, float y, float w, float h);  // anchor = pivot = `anchor`

    // The element's rect in canvas units, and its scale, as drawn (parents' scales applied).
    RectF worldRect() const;
    Vec2 worldCenter() const;
    // Canvas point → local point (relative to the pivot, unscaled units); false if a scale is zero.
    bool screenToLocal(Vec2 canvasPoint, Vec2& local) const;
    Vec2 size() const;

    struct Affine {
        float sx = 1, sy = 1, tx = 0, ty = 0;
        Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    };
    // Maps this element's own (unscaled) coordinates, the space its rect is in, to the canvas.
    Affine toCanvas() const;
    RectF localRect() const;  // in the parent's unscaled space

private:
    // What this element was last placed from, and where that put it. A query walks up the parents, each
    // answering from what it keeps unless its own placement, its scale or its parent's answer changed
    // since (any of them marks it stale), so a deep element asked many times a frame costs a comparison
    // per level, and a moved parent is seen by every child at its next query.
    struct Inputs {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        float scaleX = 0, scaleY = 0;
    };
    void place() const;
    mutable Inputs keptFrom_;
    mutable RectF keptLocal_;
    mutable Affine keptCanvas_;
    mutable const RectTransform* keptParent_ = nullptr;
    mutable uint64_t keptParentStamp_ = 0;
    mutable uint64_t stamp_ = 0;  // a new one at every new placement; 0: none kept yet
};

// Multiplies the alpha of everything below it; can stop raycasts (an invisible panel blocks nothing).
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
};

// One order for drawing and raycasts across every canvas of the world. Each element's key is
//   (band, order, canvas, tree position)
// compared in that sequence:
// - band: from the nearest `SortingBand` on the element or an ancestor (0 without one). Bands compare
//   first, so nothing inside a lower band, whatever its sorting order, is drawn over or hit before a
//   higher band: a window's own effects can never rise above a dialog.
// - order: from the nearest `SortingOrder` on the element or an ancestor below that band's object (an
//   object that sets a band starts again at 0 unless it carries a sorting order itself).
// - canvas: canvases in scene order, the scene's before the kept objects'.
// - tree position: depth first, parents before children, siblings in their order.
// The topmost element under the pointer that takes raycasts gets the press, and nothing below it does.

// Draws this subtree above everything of its band with a lower order (elements without one are 0).
class SortingOrder final : public Behaviour {
public:
    explicit SortingOrder(int o = 0) : order(o) {}
    int order = 0;  // a change takes effect at the next draw or raycast
};

// Puts this subtree in a band of the interface (see above); bands are named by the game.
class SortingBand final : public Behaviour {
public:
    explicit SortingBand(int b = 0) : band(b) {}
    int band = 0;  // a change takes effect at the next draw or raycast
};

// Clips the drawing and the raycasts of its subtree to its rect (scroll views).
class RectMask final : public Behaviour {};

class Graphic : public Behaviour {
public:
    Color color;
    bool raycastTarget = true;
    virtual void emit(DrawList& out, const RectF& rect, float alpha, float rotation) const = 0;
};

class Image final : public Graphic {
public:
    std::string sprite;  // empty: a plain (optionally rounded) rectangle of `color`
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    float radius = 0;
    bool preserveAspect = false;
    float aspect = 1;  // width / height of the sprite, used with preserveAspect
    void emit(DrawList& out, const RectF& rect, float alpha, float rotation) const override;
};

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 32;
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    Color outline{0, 0, 0, 0};
    void emit(DrawList& out, const RectF& rect, float alpha, float rotation) const override;
};

struct PointerEventData {
    int pointerId = 0;
    Vec2 position, delta, pressPosition;
    SceneObject* pointerPress = nullptr;  // the object that received the press
    SceneObject* pointerDrag = nullptr;   // the object being dragged
    SceneObject* hit = nullptr;           // what the raycast found under the pointer
    bool dragging = false;
};

// Pointer interfaces, found on the hit object or its nearest ancestor that has one.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData&) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void onDrop(PointerEventData&) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData&) = 0;
};

class Button final : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    bool interactable = true;
    // Several listeners run in the order they were added.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void clearListeners() { listeners_.clear(); }
    void click();  // as if tapped: runs the listeners when interactable
    bool pressed() const { return pressed_; }
    // Called with true on press and false on release (press feedback hooks in here).
    std::function<void(bool)> onPressChanged;

    void onPointerDown(PointerEventData&) override;
    void onPointerUp(PointerEventData&) override;
    void onPointerClick(PointerEventData&) override;
    void onDisable() override { pressed_ = false; }

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

// A scroll view: dragging moves `content` (a child) sideways, or up and down when `vertical`, within its
// bounds, with a little inertia after the finger lets go.
class ScrollView final : public Behaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    SceneObject* content = nullptr;
    bool vertical = false;
    float decelerationRate = 0.135f;  // fraction of speed kept per second
    void onBeginDrag(PointerEventData&) override;
    void onDrag(PointerEventData&) override;
    void onEndDrag(PointerEventData&) override;
    void update() override;
    // 0 at the left (top) end, 1 at the right (bottom) end.
    float normalizedPosition() const;
    void setNormalizedPosition(float v);

private:
    void clampContent();
    float velocity_ = 0;
    bool dragging_ = false;
};

class CanvasSet;

// The root of a user interface: its subtree is drawn and hit in the one order shared by every canvas of
// the world. A nested canvas draws its own subtree; its parent's skips it. The order is kept between
// frames and rebuilt only when its part of the tree (its subtree, or an object above it) or a sorting
// value changed, not for changes elsewhere in the world; where elements are (tweens move them) is computed
// once for a draw, and for the raycasts of a frame again only after a pointer handler ran.
class Canvas final : public Behaviour {
public:
    float dragThreshold = 10;  // canvas units a press must move before it becomes a drag

    Canvas();
    ~Canvas() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // The first canvas to run in a frame dispatches that frame's pointer events for every canvas.
    void earlyUpdate() override;
    // This canvas alone: its draw commands in drawing order, and its topmost element under a canvas
    // point that takes raycasts (nothing if none).
    void draw(DrawList& out) const;
    SceneObject* raycast(Vec2 p) const;

    // Every active canvas of `world`, merged by the one order.
    static void drawAll(World& world, DrawList& out);
    static SceneObject* raycastAll(World& world, Vec2 p);

    struct Cache;  // the ordered elements of this canvas, kept between frames

private:
    friend class CanvasSet;
    static CanvasSet* setOf(World& world);
    std::unique_ptr<Cache> cache_;
    std::shared_ptr<CanvasSet> set_;
};

// The nearest behaviour of interface type T on `o` or its ancestors. Only components that are active and
// enabled hear pointer events (a panel hidden in the middle of a drag hears no more of it).
template <class T>
T* findHandler(SceneObject* o) {
    for (; o; o = o->parent())
        for (auto& b : o->behaviours())
            if (b->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}
template <class T>
SceneObject* findHandlerObject(SceneObject* o) {
    for (; o; o = o->parent())
        for (auto& b : o->behaviours())
            if (b->isActiveAndEnabled() && dynamic_cast<T*>(b.get())) return o;
    return nullptr;
}

// Builds a UI element: a child scene object with a RectTransform.
SceneObject& uiElement(SceneObject& parent, std::string name);
RectTransform& rectOf(SceneObject& o);

}  // namespace eng
