/*
 * Sorts pointers by z, so the stored items stay where they are, then appends a copy of each
 * command with its rectangles and font size in canvas units.
 */
#include "engine/render/world_camera.h"

#include <algorithm>

namespace eng {

void WorldLayer::emit(const OrthoCamera& camera, DrawList& out) const {
    std::vector<const Item*> order;
    order.reserve(items_.size());
    for (const Item& i : items_) order.push_back(&i);
    std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) { return a->z < b->z; });
    const float k = camera.pixelsPerUnit();
    for (const Item* i : order) {
        DrawCmd c = i->cmd;
        c.rect = camera.boxToScreen(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        // With 1280 canvas units showing 10 world units, k is 128 and a font size of 0.5 becomes
        // 64.
        c.fontSize *= k;
        if (c.clipped) c.clip = camera.boxToScreen(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
        out.cmds.push_back(std::move(c));
    }
}

}  // namespace eng
