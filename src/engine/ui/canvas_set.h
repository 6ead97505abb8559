#pragma once
// Inside the UI toolkit: the ordered elements of one canvas, kept between frames, and the set of every
// active canvas of a world, which merges their orders for drawing and raycasts and routes the pointer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/ui/ui.h"

namespace eng {

struct Canvas::Cache {
    struct Node {
        const SceneObject* obj;
        int parent;  // index into nodes; -1 for the canvas object itself
        const RectTransform* rect;
        const CanvasGroup* group;
        bool mask;
    };
    // Where a node is this frame: tweens move elements without touching the tree, so this is recomputed.
    struct Geometry {
        RectF local;  // in the parent's unscaled space
        RectTransform::Affine toCanvas;
        RectF world;
        float alpha;
        float rotation;
        bool clipped;
        RectF clip;
        bool blocks;
    };
    struct Item {
        const Graphic* graphic;
        int node;
        int band;
        int order;
    };

    uint64_t version = ~uint64_t{0};  // the canvas object's tree version the order was built at
    // The objects above the canvas, with their own versions then: a move, an activity change or a new
    // component up there rebuilds too (changes elsewhere in the world leave the order alone).
    std::vector<std::pair<const SceneObject*, uint64_t>> above;
    uint64_t builds = 0;      // how many times the order was built
    std::vector<Node> nodes;  // depth first, parents before children
    std::vector<Item> items;  // in drawing order
    // The sorting orders and bands seen at the build, with their values then: a changed value rebuilds.
    std::vector<std::pair<const SortingOrder*, int>> orders;
    std::vector<std::pair<const SortingBand*, int>> bands;
    std::vector<Geometry> geometry;
    uint64_t geometryStamp = 0;

    // Brings the order up to date; true if it was rebuilt.
    bool refresh(const Canvas& canvas);
    void computeGeometry();
    // The topmost item under `p` that takes raycasts, from the top down; nothing if none.
    const Item* hit(Vec2 p) const;
    bool takes(const Item& it, Vec2 p) const;
    void emit(const Item& it, DrawList& out) const;
};

class CanvasSet {
public:
    void add(Canvas& c);
    void remove(Canvas& c);

    void draw(World& world, DrawList& out);
    struct Hit {
        SceneObject* object = nullptr;
        Canvas* canvas = nullptr;
    };
    // `fresh`: recompute where elements are; otherwise what was computed since the last handler ran.
    Hit raycast(World& world, Vec2 p, bool fresh);
    // Routes a frame's pointer events over every canvas, once a frame.
    void dispatch(World& world, uint64_t frame, std::vector<InputEvent> events, bool multiTouch);

private:
    struct Pointer {
        int id = 0;
        PointerEventData data;
        bool down = false;
        SceneObject* hovered = nullptr;
        Canvas* pressCanvas = nullptr;  // the drag threshold and the end of the press belong to it
        Canvas* hoverCanvas = nullptr;
        // The objects above may be destroyed between two events of one press: these tell.
        std::weak_ptr<void> pressLife, dragLife, hoverLife;
    };
    struct Entry {
        Canvas* canvas;
        uint32_t item;
    };
    void refresh(World& world);
    Pointer& pointer(int id);
    void forgetGone(Pointer& p);
    void setHover(Pointer& p, SceneObject* now, Canvas* canvas);
    void onDown(World& world, Pointer& p, Vec2 pos);
    void onMove(World& world, Pointer& p, Vec2 pos);
    void onUp(World& world, Pointer& p, Vec2 pos);
    // A handler ran: what it moved must be seen by the next raycast.
    void touched() { ++stamp_; }

    std::vector<Canvas*> canvases_;                         // active, in registration order
    std::vector<Entry> merged_;                             // every canvas's items in the one order
    std::vector<std::pair<Canvas*, uint64_t>> mergedFrom_;  // each canvas and its build, when merged
    bool listChanged_ = true;
    uint64_t stamp_ = 1;  // geometry computed at another stamp is stale
    uint64_t dispatchedFrame_ = ~uint64_t{0};
    std::vector<Pointer> pointers_;

    friend class Canvas;
};

}  // namespace eng
