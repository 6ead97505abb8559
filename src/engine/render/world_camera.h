#pragma once
// World sprites under an orthographic camera: the world is drawn in world units (y up), the camera maps
// the world rectangle it shows onto the canvas (y down), and its viewport may be offset by a fraction of
// the screen (a camera shake moves the whole picture, not each sprite). Items are drawn in z order,
// lowest first; items of equal z keep the order in which they were added.
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

struct OrthoCamera {
    float centreX = 0, centreY = 0;      // the world point at the middle of the screen
    float worldHeight = 10;              // world units shown from the bottom edge to the top edge
    RectF screen{0, 0, 720, 1280};       // where the camera draws, in canvas units
    float viewportX = 0, viewportY = 0;  // offset of the viewport, as a fraction of the screen (y up)

    float pixelsPerUnit() const { return worldHeight > 0 ? screen.h / worldHeight : 0; }
    float worldWidth() const { return screen.h > 0 ? worldHeight * screen.w / screen.h : 0; }
    // A world point to canvas units.
    void toScreen(float wx, float wy, float& sx, float& sy) const {
        const float k = pixelsPerUnit();
        sx = screen.x + screen.w / 2 + (wx - centreX) * k + viewportX * screen.w;
        sy = screen.y + screen.h / 2 - (wy - centreY) * k - viewportY * screen.h;
    }
    // A box of `w` x `h` world units centred at (wx, wy) to a canvas rectangle.
    RectF boxToScreen(float wx, float wy, float w, float h) const {
        float sx, sy;
        toScreen(wx, wy, sx, sy);
        const float k = pixelsPerUnit();
        return RectF{sx - w * k / 2, sy - h * k / 2, w * k, h * k};
    }
};

// One frame's world items. Each command's rect is given in world units: x, y the centre, w, h the size;
// a text's font size is in world units too. Rotation stays in degrees clockwise on the screen.
class WorldLayer {
public:
    void add(float z, DrawCmd cmd) { items_.push_back({z, std::move(cmd)}); }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    // Appends the items to `out` in z order, mapped through `camera`.
    void emit(const OrthoCamera& camera, DrawList& out) const;

private:
    struct Item {
        float z;
        DrawCmd cmd;
    };
    std::vector<Item> items_;
};

}  // namespace eng
