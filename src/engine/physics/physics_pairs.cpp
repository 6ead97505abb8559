// Finding the overlapping pairs of a step: the uniform grid, and the all-pairs loop it must agree with.
// Both apply the same tests in the same way (layers, static pairs, bounding boxes, then the shapes), so
// they find exactly the same pairs.
#include <algorithm>
#include <cmath>
#include <iterator>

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

// The shape test, on values both searches read alike (so that they agree to the last bit).
inline bool shapesOverlap(float ax, float ay, float ahx, float ahy, ShapeKind ak, float bx, float by,
                          float bhx, float bhy, ShapeKind bk) {
    if (ak == ShapeKind::Circle && bk == ShapeKind::Circle) {
        const float dx = ax - bx, dy = ay - by, r = ahx + bhx;
        return dx * dx + dy * dy < r * r;
    }
    if (ak == ShapeKind::Box && bk == ShapeKind::Box) return true;  // the bounding boxes are the shapes
    if (ak == ShapeKind::Box) {
        std::swap(ax, bx);
        std::swap(ay, by);
        std::swap(ahx, bhx);
        std::swap(ahy, bhy);
    }
    const float dx = ax - std::clamp(ax, bx - bhx, bx + bhx);
    const float dy = ay - std::clamp(ay, by - bhy, by + bhy);
    return dx * dx + dy * dy < ahx * ahx;
}

}  // namespace

void PhysicsWorld::computeBounds() {
    const size_t n = enabledCount_;
    minX_.resize(n);
    minY_.resize(n);
    maxX_.resize(n);
    maxY_.resize(n);
    life_.resize(n);
    // The grid's extent and each layer's count come in the same pass.
    float loX = INFINITY, loY = INFINITY, hiX = -INFINITY, hiY = -INFINITY;
    std::fill(std::begin(layerCount_), std::end(layerCount_), 0u);
    for (size_t i = 0; i < n; ++i) {
        const Hot& b = hot_[i];
        const float x0 = b.px - b.hx, x1 = b.px + b.hx, y0 = b.py - b.hy, y1 = b.py + b.hy;
        minX_[i] = x0;
        maxX_[i] = x1;
        minY_[i] = y0;
        maxY_[i] = y1;
        life_[i] = cold_[i].life;
        if (std::isfinite(x0)) loX = std::min(loX, x0);
        if (std::isfinite(y0)) loY = std::min(loY, y0);
        if (std::isfinite(x1)) hiX = std::max(hiX, x1);
        if (std::isfinite(y1)) hiY = std::max(hiY, y1);
        ++layerCount_[b.layer];
    }
    boundsLo_ = {loX, loY};
    boundsHi_ = {hiX, hiY};
}

// The newer life owns the contact: bullets fetched from a pool own their few contacts, rather than a
// long-lived target owning dozens.
inline void PhysicsWorld::emit(uint32_t i, uint32_t j) {
    const bool iOwns = life_[i] > life_[j];
    const uint64_t owner = iOwns ? i : j, partner = iOwns ? j : i;
    rawPairs_.push_back(owner << 32 | partner);
}

void PhysicsWorld::findPairsNaive() {
    const uint32_t n = static_cast<uint32_t>(enabledCount_);
    for (uint32_t i = 0; i < n; ++i) {
        const Hot& a = hot_[i];
        const uint32_t mask = layers_.mask(a.layer);
        const float x0 = minX_[i], x1 = maxX_[i], y0 = minY_[i], y1 = maxY_[i];
        for (uint32_t j = i + 1; j < n; ++j) {
            const Hot& b = hot_[j];
            if (!((mask >> b.layer) & 1u)) continue;
            if (!a.moving && !b.moving) continue;
            if (!(x0 < maxX_[j] && minX_[j] < x1 && y0 < maxY_[j] && minY_[j] < y1)) continue;
            if (shapesOverlap(a.px, a.py, a.hx, a.hy, a.kind, b.px, b.py, b.hx, b.hy, b.kind)) emit(i, j);
        }
    }
}

// Each body goes into every cell its bounding box covers, the bodies of one layer together; each cell
// then tests only the layer groups that meet. A pair that shares several cells is tested in one only: the
// cell holding the lower-left corner of the overlap of their boxes.
void PhysicsWorld::findPairsGrid() {
    const uint32_t n = static_cast<uint32_t>(enabledCount_);
    if (n < 2) return;
    float loX = boundsLo_.x, loY = boundsLo_.y, hiX = boundsHi_.x, hiY = boundsHi_.y;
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
    for (int l = 0; l < LayerMatrix::kLayers; ++l) layerStart[l + 1] = layerStart[l] + layerCount_[l];
    byLayer_.resize(n);
    for (uint32_t i = 0; i < n; ++i) byLayer_[layerStart[hot_[i].layer]++] = i;

    cellStart_.assign(cells + 1, 0);
    cellRange_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        CellRange& r = cellRange_[i];
        r.x0 = cellOf(minX_[i], gridX_, gridInv_, gridW_);
        r.x1 = cellOf(maxX_[i], gridX_, gridInv_, gridW_);
        r.y0 = cellOf(minY_[i], gridY_, gridInv_, gridH_);
        r.y1 = cellOf(maxY_[i], gridY_, gridInv_, gridH_);
        uint32_t* row = cellStart_.data() + static_cast<size_t>(r.y0) * gridW_ + 1;
        if (r.x0 == r.x1 && r.y0 == r.y1) {  // most bodies (the bullets) lie in one cell
            ++row[r.x0];
            continue;
        }
        for (int y = r.y0; y <= r.y1; ++y, row += gridW_)
            for (int x = r.x0; x <= r.x1; ++x) ++row[x];
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    const size_t entries = cellStart_[cells];
    CellColumns& k = cell_;
    for (auto* v : {&k.px, &k.py, &k.hx, &k.hy}) v->resize(entries);
    k.bits.resize(entries);
    k.dense.resize(entries);
    k.flags.resize(entries);
    k.candidates.resize(entries);
    for (uint32_t i : byLayer_) {
        const CellRange& r = cellRange_[i];
        const Hot& h = hot_[i];
        const int32_t common = (h.moving ? kMovingBit : 0) | (h.kind == ShapeKind::Box ? kBoxBit : 0) |
                               (int32_t{h.layer} << kLayerShift);
        auto put = [&](uint32_t e, int32_t first) {
            k.px[e] = h.px;
            k.py[e] = h.py;
            k.hx[e] = h.hx;
            k.hy[e] = h.hy;
            k.bits[e] = common | first;
            k.dense[e] = i;
        };
        uint32_t* row = cellFill_.data() + static_cast<size_t>(r.y0) * gridW_;
        if (r.x0 == r.x1 && r.y0 == r.y1) {
            put(row[r.x0]++, kFirstColumnBit | kFirstRowBit);
            continue;
        }
        for (int y = r.y0; y <= r.y1; ++y, row += gridW_)
            for (int x = r.x0; x <= r.x1; ++x)
                put(row[x]++, (x == r.x0 ? kFirstColumnBit : 0) | (y == r.y0 ? kFirstRowBit : 0));
    }
    for (int y = 0; y < gridH_; ++y)
        for (int x = 0; x < gridW_; ++x) {
            const size_t c = static_cast<size_t>(y) * gridW_ + x;
            const uint32_t count = cellStart_[c + 1] - cellStart_[c];
            if (count >= 2) testCellPairs(cellStart_[c], count);
        }
}

void PhysicsWorld::testCellPairs(uint32_t first, uint32_t count) {
    CellColumns& k = cell_;
    const float* px = k.px.data() + first;
    const float* py = k.py.data() + first;
    const float* hx = k.hx.data() + first;
    const float* hy = k.hy.data() + first;
    const int32_t* bits = k.bits.data() + first;
    const uint32_t* dense = k.dense.data() + first;
    int32_t* flags = k.flags.data() + first;
    uint32_t* cand = k.candidates.data() + first;

    // Layer groups of this cell: [groupBegin[g], groupBegin[g + 1]).
    uint32_t groupBegin[LayerMatrix::kLayers + 1];
    int groupLayer[LayerMatrix::kLayers];
    int groups = 0;
    for (uint32_t e = 0; e < count; ++e) {
        const int l = bits[e] >> kLayerShift;
        if (groups == 0 || groupLayer[groups - 1] != l) {
            groupLayer[groups] = l;
            groupBegin[groups++] = e;
        }
    }
    groupBegin[groups] = count;

    for (int g = 0; g < groups; ++g) {
        const uint32_t mask = layers_.mask(groupLayer[g]);
        for (int h = g; h < groups; ++h) {
            if (!((mask >> groupLayer[h]) & 1u)) continue;
            const uint32_t end = groupBegin[h + 1];
            for (uint32_t a = groupBegin[g]; a < groupBegin[g + 1]; ++a) {
                const float ax0 = px[a] - hx[a], ax1 = px[a] + hx[a], ay0 = py[a] - hy[a],
                            ay1 = py[a] + hy[a];
                const int32_t ab = bits[a];
                const uint32_t begin = g == h ? a + 1 : groupBegin[h];
                // Several at a time: the boxes; the cell, which must be the first both cover (it holds the
                // corner of their overlap, so a pair that shares several cells is tested once); a moving
                // body among the two; and the shapes of two circles, exactly as in the shape test.
                for (uint32_t b = begin; b < end; ++b) {
                    const int32_t both = ab | bits[b];
                    int32_t f = ax0 < px[b] + hx[b];
                    f &= px[b] - hx[b] < ax1;
                    f &= ay0 < py[b] + hy[b];
                    f &= py[b] - hy[b] < ay1;
                    f &= (both & (kFirstColumnBit | kFirstRowBit)) == (kFirstColumnBit | kFirstRowBit);
                    f &= (both & kMovingBit) != 0;
                    const float dx = px[a] - px[b], dy = py[a] - py[b], r = hx[a] + hx[b];
                    f &= ((both & kBoxBit) != 0) | (dx * dx + dy * dy < r * r);
                    flags[b] = f;
                }
                uint32_t found = 0;
                for (uint32_t b = begin; b < end; ++b) {
                    cand[found] = b;
                    found += static_cast<uint32_t>(flags[b]);
                }
                const auto kindOf = [](int32_t v) {
                    return (v & kBoxBit) ? ShapeKind::Box : ShapeKind::Circle;
                };
                for (uint32_t c = 0; c < found; ++c) {
                    const uint32_t b = cand[c];
                    if (!((ab | bits[b]) & kBoxBit) ||
                        shapesOverlap(px[a], py[a], hx[a], hy[a], kindOf(ab), px[b], py[b], hx[b], hy[b],
                                      kindOf(bits[b])))
                        emit(dense[a], dense[b]);
                }
            }
        }
    }
}

}  // namespace eng
