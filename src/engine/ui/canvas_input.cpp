// The pointer over every canvas: one raycast over the merged order finds what a press lands on; the
// press, its drag and its release then stay with what it pressed, whichever canvas that is.
#include <cmath>

#include "engine/scene/world.h"
#include "engine/ui/canvas_set.h"

namespace eng {

// Returns the entry for this id, adding one on first sight. The reference points into pointers_,
// and a later call that adds an entry may move the vector's storage, so dispatch looks the pointer
// up again for each event.
CanvasSet::Pointer& CanvasSet::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

// Runs before an event reads the stored objects: an expired life token means the raw pointer
// beside it dangles. The hit has no token, so it is dropped and left to the next raycast.
void CanvasSet::forgetGone(Pointer& p) {
    if (p.data.pointerPress && p.pressLife.expired()) p.data.pointerPress = nullptr;
    if (p.data.pointerDrag && p.dragLife.expired()) p.data.pointerDrag = nullptr;
    if (p.hovered && p.hoverLife.expired()) p.hovered = nullptr;
    p.data.hit = nullptr;
}

// Hover belongs to the nearest object with an enter handler, not to the hit itself, so moving
// between two children of one such object sends nothing. The old object hears its exit before the
// new one hears its enter.
void CanvasSet::setHover(Pointer& p, SceneObject* now, Canvas* canvas) {
    SceneObject* target = findHandlerObject<IPointerEnterHandler>(now);
    if (target == p.hovered) return;
    if (p.hovered)
        if (auto* h = findHandler<IPointerExitHandler>(p.hovered)) {
            h->onPointerExit(p.data);
            touched();
        }
    p.hovered = target;
    p.hoverCanvas = target ? canvas : nullptr;
    p.hoverLife = target ? target->lifeToken() : std::weak_ptr<void>{};
    if (target)
        if (auto* h = findHandler<IPointerEnterHandler>(target)) {
            h->onPointerEnter(p.data);
            touched();
        }
}

void CanvasSet::onDown(World& world, Pointer& p, Vec2 pos) {
    forgetGone(p);
    p.down = true;
    p.data.position = p.data.pressPosition = pos;
    p.data.delta = {};
    p.data.dragging = false;
    p.data.pointerDrag = nullptr;
    // Not fresh: geometry is reused until touched() changes the stamp, which is why each handler
    // call here is followed by it.
    const Hit hit = raycast(world, pos, false);
    p.data.hit = hit.object;
    setHover(p, hit.object, hit.canvas);
    // The raw hit is kept even if nothing handles the press, because the up, drag and click
    // handlers are each searched for from it later.
    p.data.pointerPress = hit.object;
    p.pressCanvas = hit.canvas;
    p.pressLife = hit.object ? hit.object->lifeToken() : std::weak_ptr<void>{};
    if (auto* h = findHandler<IPointerDownHandler>(hit.object)) {
        h->onPointerDown(p.data);
        touched();
    }
}

void CanvasSet::onMove(World& world, Pointer& p, Vec2 pos) {
    forgetGone(p);
    // Must come before position is overwritten, as it is the step since the last event.
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    const Hit hit = raycast(world, pos, false);
    setHover(p, hit.object, hit.canvas);
    if (!p.down) return;
    p.data.hit = hit.object;
    if (!p.data.dragging) {
        const Vec2 d = pos - p.data.pressPosition;
        const float threshold = p.pressCanvas ? p.pressCanvas->dragThreshold : 10;
        // Measured from the press, so small steps add up. With a threshold of 10, a press at (100,
        // 100) moved to (106, 108) gives exactly 10 and starts the drag.
        if (std::hypot(d.x, d.y) < threshold) return;
        SceneObject* dragObj = findHandlerObject<IDragHandler>(p.data.pointerPress);
        if (!dragObj) dragObj = findHandlerObject<IBeginDragHandler>(p.data.pointerPress);
        // Without a drag handler dragging stays false, so the release can still click however far
        // the pointer went.
        if (!dragObj) return;
        p.data.dragging = true;
        p.data.pointerDrag = dragObj;
        p.dragLife = dragObj->lifeToken();
        if (auto* h = findHandler<IBeginDragHandler>(dragObj)) {
            h->onBeginDrag(p.data);
            touched();
        }
    }
    // The move that starts a drag also reaches onDrag, with its own step only: after three moves
    // of 4 units in a line, the first onDrag gets 4, not 12.
    if (p.data.pointerDrag)
        if (auto* h = findHandler<IDragHandler>(p.data.pointerDrag)) {
            h->onDrag(p.data);
            touched();
        }
}

void CanvasSet::onUp(World& world, Pointer& p, Vec2 pos) {
    // Ignores the release of a press that was never accepted, such as a second finger without
    // multi-touch.
    if (!p.down) return;
    forgetGone(p);
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    p.down = false;
    const Hit hit = raycast(world, pos, false);
    p.data.hit = hit.object;
    if (auto* h = findHandler<IPointerUpHandler>(p.data.pointerPress)) {
        h->onPointerUp(p.data);
        touched();
    }
    if (p.data.dragging) {
        // Nothing to drop once the dragged object has gone.
        if (p.data.pointerDrag && !p.data.pointerDrag->destroyed()) {
            // The drop goes to whatever lies under the release, and before the dragged object
            // hears the end of its drag.
            if (auto* h = findHandler<IDropHandler>(hit.object)) {
                h->onDrop(p.data);
                touched();
            }
            if (auto* h = findHandler<IEndDragHandler>(p.data.pointerDrag)) {
                h->onEndDrag(p.data);
                touched();
            }
        }
    } else {
        // A click needs press and release to resolve to the same click handler object, so pressing
        // a button's label and releasing on its background still counts.
        SceneObject* pressClick = findHandlerObject<IPointerClickHandler>(p.data.pointerPress);
        SceneObject* upClick = findHandlerObject<IPointerClickHandler>(hit.object);
        if (pressClick && pressClick == upClick && pressClick->activeInHierarchy())
            if (auto* h = findHandler<IPointerClickHandler>(pressClick)) {
                h->onPointerClick(p.data);
                touched();
            }
    }
    // Cleared only now, since the handlers above read these fields from p.data.
    p.data.dragging = false;
    p.data.pointerDrag = nullptr;
    p.data.pointerPress = nullptr;
    p.pressCanvas = nullptr;
    if (p.data.pointerId != 0) setHover(p, nullptr, nullptr);  // a lifted finger hovers nothing
}

void CanvasSet::dispatch(World& world, uint64_t frame, std::vector<InputEvent> events, bool multiTouch) {
    // Each canvas may call this in a frame; only the first call with a new frame number does
    // anything.
    if (dispatchedFrame_ == frame) return;
    dispatchedFrame_ = frame;
    touched();  // tweens and updates of the last frame have moved things
    for (const InputEvent& e : events) {
        const Vec2 pos{e.x, e.y};
        switch (e.type) {
            case InputEvent::Type::PointerDown: {
                // Drops a press while another pointer is down. That pointer's moves then only
                // change its hover, since its own down flag stays false.
                if (!multiTouch) {
                    bool other = false;
                    for (const Pointer& p : pointers_)
                        if (p.id != e.pointer && p.down) other = true;
                    if (other) break;
                }
                onDown(world, pointer(e.pointer), pos);
                break;
            }
            case InputEvent::Type::PointerMove:
                onMove(world, pointer(e.pointer), pos);
                break;
            case InputEvent::Type::PointerUp:
                onUp(world, pointer(e.pointer), pos);
                break;
            default:
                break;
        }
    }
}

}  // namespace eng
