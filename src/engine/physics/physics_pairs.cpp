// Finding the overlapping pairs of a step: the uniform grid, and the all-pairs loop it must agree with.
// Both apply the same tests in the same way (layers, static pairs, bounding boxes, then the shapes), so
// they find exactly the same pairs.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace eng {

namespace {

// Cell of a coordinate, clamped into the grid; a coordinate that is not a number lands in cell 0.
inline int cellOf(float v, float origin, float inv, int cells) {
    const float f = (v - origin) * inv;
    if (!(f > 0)) return 0;
    if (f >= static_cast<float>(cells)) return cells - 1;
    return std::min(static_cast<int>(f), cells - 1);
}

}  // namespace

void PhysicsWorld::computeBounds() {
    const size_t n = enabledCount_;
    minX_.resize(n);
    minY_.resize(n);
    maxX_.resize(n);
    maxY_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Hot& b = hot_[i];
        minX_[i] = b.px - b.hx;
        maxX_[i] = b.px + b.hx;
        minY_[i] = b.py - b.hy;
        maxY_[i] = b.py + b.hy;
    }
}

void PhysicsWorld::emitIfOverlapping(uint32_t i, uint32_t j) {
    const Hot& a = hot_[i];
    const Hot& b = hot_[j];
    bool hit;
    if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Circle) {
        const float dx = a.px - b.px, dy = a.py - b.py, r = a.hx + b.hx;
        hit = dx * dx + dy * dy < r * r;
    } else if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) {
        hit = true;  // the bounding boxes are the shapes
    } else {
        const Hot& c = a.kind == ShapeKind::Circle ? a : b;
        const Hot& box = a.kind == ShapeKind::Circle ? b : a;
        const float dx = c.px - std::clamp(c.px, box.px - box.hx, box.px + box.hx);
        const float dy = c.py - std::clamp(c.py, box.py - box.hy, box.py + box.hy);
        hit = dx * dx + dy * dy < c.hx * c.hx;
    }
    if (!hit) return;
    const bool iOwns = cold_[i].life < cold_[j].life;
    const uint64_t owner = iOwns ? i : j, partner = iOwns ? j : i;
    rawPairs_.push_back(owner << 32 | partner);
}

void PhysicsWorld::findPairsNaive() {
    const uint32_t n = static_cast<uint32_t>(enabledCount_);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t mask = layers_.mask(hot_[i].layer);
        const bool movingI = hot_[i].moving;
        const float x0 = minX_[i], x1 = maxX_[i], y0 = minY_[i], y1 = maxY_[i];
        for (uint32_t j = i + 1; j < n; ++j) {
            if (!((mask >> hot_[j].layer) & 1u)) continue;
            if (!movingI && !hot_[j].moving) continue;
            if (!(x0 < maxX_[j] && minX_[j] < x1 && y0 < maxY_[j] && minY_[j] < y1)) continue;
            emitIfOverlapping(i, j);
        }
    }
}

// Each body goes into every cell its bounding box covers, the bodies of one layer together; each cell
// then tests only the layer groups that meet. A pair that shares several cells is tested in one only: the
// cell holding the lower-left corner of the overlap of their boxes.
void PhysicsWorld::findPairsGrid() {
    const uint32_t n = static_cast<uint32_t>(enabledCount_);
    if (n < 2) return;
    float loX = INFINITY, loY = INFINITY, hiX = -INFINITY, hiY = -INFINITY;
    for (uint32_t i = 0; i < n; ++i) {
        if (std::isfinite(minX_[i])) loX = std::min(loX, minX_[i]);
        if (std::isfinite(minY_[i])) loY = std::min(loY, minY_[i]);
        if (std::isfinite(maxX_[i])) hiX = std::max(hiX, maxX_[i]);
        if (std::isfinite(maxY_[i])) hiY = std::max(hiY, maxY_[i]);
    }
    if (!(loX <= hiX)) loX = hiX = 0;
    if (!(loY <= hiY)) loY = hiY = 0;
    // Bodies spread very far apart get larger cells rather than a grid too big to clear each step.
    const double maxCells = std::max(256.0, 4.0 * n);
    double cell = cellSize_;
    double w = std::ceil((double(hiX) - loX) / cell), h = std::ceil((double(hiY) - loY) / cell);
    w = std::max(w, 1.0);
    h = std::max(h, 1.0);
    while (w * h > maxCells) {
        cell *= std::max(1.1, std::sqrt(w * h / maxCells));
        w = std::max(std::ceil((double(hiX) - loX) / cell), 1.0);
        h = std::max(std::ceil((double(hiY) - loY) / cell), 1.0);
    }
    gridW_ = static_cast<int>(w);
    gridH_ = static_cast<int>(h);
    gridX_ = loX;
    gridY_ = loY;
    gridInv_ = static_cast<float>(1.0 / cell);
    const size_t cells = static_cast<size_t>(gridW_) * gridH_;

    // Bodies in layer order, so that each cell's list comes out grouped by layer.
    uint32_t layerStart[LayerMatrix::kLayers + 1] = {};
    for (uint32_t i = 0; i < n; ++i) ++layerStart[hot_[i].layer + 1];
    for (int l = 0; l < LayerMatrix::kLayers; ++l) layerStart[l + 1] += layerStart[l];
    byLayer_.resize(n);
    for (uint32_t i = 0; i < n; ++i) byLayer_[layerStart[hot_[i].layer]++] = i;

    cellStart_.assign(cells + 1, 0);
    auto range = [&](uint32_t i, int& x0, int& x1, int& y0, int& y1) {
        x0 = cellOf(minX_[i], gridX_, gridInv_, gridW_);
        x1 = cellOf(maxX_[i], gridX_, gridInv_, gridW_);
        y0 = cellOf(minY_[i], gridY_, gridInv_, gridH_);
        y1 = cellOf(maxY_[i], gridY_, gridInv_, gridH_);
    };
    for (uint32_t i = 0; i < n; ++i) {
        int x0, x1, y0, y1;
        range(i, x0, x1, y0, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(y) * gridW_ + x + 1];
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    cellItems_.resize(cellStart_[cells]);
    for (uint32_t i : byLayer_) {
        int x0, x1, y0, y1;
        range(i, x0, x1, y0, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cellItems_[cellFill_[static_cast<size_t>(y) * gridW_ + x]++] = i;
    }
    for (int y = 0; y < gridH_; ++y)
        for (int x = 0; x < gridW_; ++x) {
            const size_t c = static_cast<size_t>(y) * gridW_ + x;
            const uint32_t count = cellStart_[c + 1] - cellStart_[c];
            if (count >= 2) testCellPairs(cellItems_.data() + cellStart_[c], count, x, y);
        }
}

void PhysicsWorld::testCellPairs(const uint32_t* items, uint32_t count, int cx, int cy) {
    // Layer groups of this cell: [groupBegin[g], groupBegin[g + 1]).
    uint32_t groupBegin[LayerMatrix::kLayers + 1];
    uint8_t groupLayer[LayerMatrix::kLayers];
    int groups = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t l = hot_[items[k]].layer;
        if (groups == 0 || groupLayer[groups - 1] != l) {
            groupLayer[groups] = l;
            groupBegin[groups++] = k;
        }
    }
    groupBegin[groups] = count;

    auto test = [&](uint32_t i, uint32_t j) {
        if (!hot_[i].moving && !hot_[j].moving) return;
        if (!(minX_[i] < maxX_[j] && minX_[j] < maxX_[i] && minY_[i] < maxY_[j] && minY_[j] < maxY_[i]))
            return;
        if (cellOf(std::max(minX_[i], minX_[j]), gridX_, gridInv_, gridW_) != cx ||
            cellOf(std::max(minY_[i], minY_[j]), gridY_, gridInv_, gridH_) != cy)
            return;
        emitIfOverlapping(i, j);
    };
    for (int g = 0; g < groups; ++g) {
        const uint32_t mask = layers_.mask(groupLayer[g]);
        for (int h = g; h < groups; ++h) {
            if (!((mask >> groupLayer[h]) & 1u)) continue;
            for (uint32_t a = groupBegin[g]; a < groupBegin[g + 1]; ++a)
                for (uint32_t b = (g == h ? a + 1 : groupBegin[h]); b < groupBegin[h + 1]; ++b)
                    test(items[a], items[b]);
        }
    }
}

}  // namespace eng
