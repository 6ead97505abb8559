#pragma once
// Trigger physics in the screen plane: bodies whose velocity is set directly, circle and axis-aligned box
// trigger shapes, 32 layers and a matrix of which layers meet, and an enter notice once per contact start.
//
// Bodies live in packed arrays: the enabled ones first, so a disabled body (a parked pooled object) costs
// nothing in a step. Handles stay valid while the body exists, whether it is enabled or not.
//
// A step moves every moving body by velocity × dt, then finds the overlapping pairs with a uniform grid
// rebuilt from scratch (or, for comparison, the all-pairs loop: both give the same pairs and the same
// notices, in the same order). Overlap is tested where the bodies are at the end of the step: there is no
// continuous collision, as for sensors, so a shape that passes wholly through another within one step
// never meets it. Two static bodies never meet each other. Boxes do not turn: a rotated object keeps an
// axis-aligned box.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

struct Vec2f {
    float x = 0, y = 0;
    Vec2f operator+(Vec2f o) const { return {x + o.x, y + o.y}; }
    Vec2f operator-(Vec2f o) const { return {x - o.x, y - o.y}; }
    Vec2f operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2f&) const = default;
};

struct BodyHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const BodyHandle&) const = default;
};

enum class ShapeKind : uint8_t { Circle, Box };

// A circle of `radius`, or a box of half extents (halfWidth, halfHeight), centred on the body's position.
struct Shape {
    ShapeKind kind = ShapeKind::Circle;
    float halfX = 0.5f, halfY = 0.5f;  // a circle's radius is halfX (and halfY)

    static Shape circle(float radius) { return {ShapeKind::Circle, radius, radius}; }
    static Shape box(float halfWidth, float halfHeight) { return {ShapeKind::Box, halfWidth, halfHeight}; }
};

// Which layers meet. Symmetric; every pair meets until told otherwise.
class LayerMatrix {
public:
    static constexpr int kLayers = 32;
    LayerMatrix() { setAll(true); }
    void setAll(bool meet);
    // Out-of-range layers are ignored.
    void set(int a, int b, bool meet);
    bool meets(int a, int b) const;
    uint32_t mask(int layer) const { return validLayer(layer) ? rows_[layer] : 0; }
    static bool validLayer(int layer) { return layer >= 0 && layer < kLayers; }

private:
    uint32_t rows_[kLayers] = {};
};

struct BodyDef {
    Vec2f position;
    Vec2f velocity;
    Shape shape;
    int layer = 0;       // 0 … 31; anything else is taken as 0
    bool moving = true;  // false: static, never moved by a step, never meets another static body
    bool enabled = true;
    void* user = nullptr;  // whatever the owner wants back in the notices
};

enum class Broadphase : uint8_t { Grid, Naive };

class PhysicsWorld {
public:
    // A new contact. `a` is the body enabled later; the notices come by `a` in the packed order, then by
    // `b` from the oldest life, the same for the grid and the all-pairs loop.
    struct Enter {
        BodyHandle a, b;
        uint64_t lifeA = 0, lifeB = 0;  // the lives they met in: a body disabled and enabled again is another
    };
    using EnterFn = std::function<void(BodyHandle a, BodyHandle b)>;
    using EnterNoticeFn = std::function<void(const Enter& e)>;

    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyHandle create(const BodyDef& def);
    // Safe on a handle that is already gone.
    void destroy(BodyHandle h);
    bool alive(BodyHandle h) const;

    // Enabling starts a new life: contacts it had before are forgotten, so each overlap it finds now is
    // a new contact.
    void setEnabled(BodyHandle h, bool enabled);
    bool enabled(BodyHandle h) const;

    // Setters ignore a dead handle; a value that is not a finite number is ignored too (positions) or taken
    // as zero (velocities, sizes).
    void setPosition(BodyHandle h, Vec2f p);
    Vec2f position(BodyHandle h) const;
    void setVelocity(BodyHandle h, Vec2f v);
    Vec2f velocity(BodyHandle h) const;
    void setShape(BodyHandle h, Shape s);
    Shape shape(BodyHandle h) const;
    void setLayer(BodyHandle h, int layer);
    int layer(BodyHandle h) const;
    void setMoving(BodyHandle h, bool moving);
    bool moving(BodyHandle h) const;
    void* user(BodyHandle h) const;
    // All of a body's place at once, as the setters above would set it (one look-up rather than four: the
    // physics driver sets every body's place each step).
    void setPlace(BodyHandle h, Vec2f position, Shape s, bool moving, Vec2f velocity);
    // The same for the i-th enabled body (i < enabledCount()), in the order forEachEnabled visits them: a
    // pass over every enabled body needs no look-up.
    void setPlaceAt(size_t i, Vec2f position, Shape s, bool moving, Vec2f velocity) {
        Hot& b = hot_[i];
        if (std::isfinite(position.x) && std::isfinite(position.y)) {
            b.px = position.x;
            b.py = position.y;
        }
        b.kind = s.kind;
        b.hx = sizeOf(s.halfX);
        b.hy = s.kind == ShapeKind::Circle ? b.hx : sizeOf(s.halfY);
        b.moving = moving;
        b.vx = std::isfinite(velocity.x) ? velocity.x : 0.f;
        b.vy = std::isfinite(velocity.y) ? velocity.y : 0.f;
    }
    Vec2f positionAt(size_t i) const { return {hot_[i].px, hot_[i].py}; }

    LayerMatrix& layers() { return layers_; }
    const LayerMatrix& layers() const { return layers_; }

    void setBroadphase(Broadphase b) { broadphase_ = b; }
    Broadphase broadphase() const { return broadphase_; }
    // The grid's cell edge in world units (made larger for a step whose bodies spread very far apart).
    void setCellSize(float size);
    float cellSize() const { return cellSize_; }

    // Moves the moving bodies by velocity × dt, finds this step's contacts and queues the new ones.
    // A negative or non-finite dt moves nothing (contacts are still found). Ignored during delivery.
    void step(float dt);
    // Hands each queued new contact to `fn`, skipping any whose bodies were destroyed, disabled or
    // re-enabled since the step (a notice may remove bodies). Bodies created meanwhile wait for the next
    // step.
    void deliverEnters(const EnterFn& fn);
    // The same, handing over the whole contact (so that the notice can ask `current` cheaply).
    void deliverEnters(const EnterNoticeFn& fn);
    // Whether both bodies of a contact of the last step are still enabled in the lives they met in: then
    // they still touch (the same as `touching`, without the search).
    bool current(const Enter& e) const {
        const uint32_t da = denseOf(e.a), db = denseOf(e.b);
        return da < enabledCount_ && db < enabledCount_ && cold_[da].life == e.lifeA &&
               cold_[db].life == e.lifeB;
    }
    // The new contacts of the last step, before delivery.
    const std::vector<Enter>& pendingEnters() const { return enters_; }

    // Whether the two bodies overlapped at the last step and are still the same enabled bodies.
    bool touching(BodyHandle a, BodyHandle b) const;
    size_t contactCount() const { return prevPartners_.size(); }

    size_t bodyCount() const { return hot_.size(); }
    size_t enabledCount() const { return enabledCount_; }
    // Visits the enabled bodies: fn(BodyHandle, void* user). `fn` must not create, destroy, enable or
    // disable bodies.
    template <class F>
    void forEachEnabled(F&& fn) const {
        for (size_t i = 0; i < enabledCount_; ++i)
            fn(BodyHandle{cold_[i].slot, slots_[cold_[i].slot].generation}, cold_[i].user);
    }
    // The user of the i-th enabled body (i < enabledCount()), in the order forEachEnabled visits them.
    void* enabledUser(size_t i) const { return cold_[i].user; }

private:
    // What a step reads, packed for the sweep.
    struct Hot {
        float px, py, vx, vy, hx, hy;
        uint8_t layer;
        ShapeKind kind;
        bool moving;
    };
    struct Cold {
        uint64_t life;  // new on each enable: tells a body's contacts of one life from those of the next
        uint32_t slot;
        uint32_t prevBegin = 0, prevCount = 0;  // the contacts it owned at the last step, in prevPartners_
        void* user;
    };
    struct Slot {
        uint32_t dense;
        uint32_t generation;
    };
    static constexpr uint32_t kFree = UINT32_MAX;
    // A size that is not a positive finite number is taken as zero.
    static float sizeOf(float v) { return std::isfinite(v) && v > 0 ? v : 0.f; }

    Hot* find(BodyHandle h);
    const Hot* find(BodyHandle h) const;
    uint32_t denseOf(BodyHandle h) const;  // kFree when dead
    void swapDense(uint32_t i, uint32_t j);
    void computeBounds();
    void findPairsNaive();
    void findPairsGrid();
    struct CellRange {
        int x0, x1, y0, y1;
    };
    // The bodies' copies in the cells, column by column, so that the box test runs several at a time.
    struct CellColumns {
        std::vector<float> px, py, hx, hy;
        std::vector<int32_t> bits;  // the k*Bit flags below, and the layer from kLayerShift up
        std::vector<uint32_t> dense;
        std::vector<int32_t> flags;
        std::vector<uint32_t> candidates;
    };
    static constexpr int32_t kFirstColumnBit = 1, kFirstRowBit = 2;  // the body's first cell in x, in y
    static constexpr int32_t kMovingBit = 4, kBoxBit = 8, kLayerShift = 8;
    void testCellPairs(uint32_t first, uint32_t count);
    void emit(uint32_t i, uint32_t j);
    void collectContacts();

    std::vector<Hot> hot_;
    std::vector<Cold> cold_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t enabledCount_ = 0;
    uint64_t nextLife_ = 1;
    LayerMatrix layers_;
    Broadphase broadphase_ = Broadphase::Grid;
    float cellSize_ = 1.5f;  // about a middling virus: best measured on the crowded battle
    bool delivering_ = false;

    // Scratch of one step, kept to avoid allocating each step.
    std::vector<float> minX_, minY_, maxX_, maxY_;
    std::vector<uint64_t> life_;
    Vec2f boundsLo_, boundsHi_;  // the finite extremes of the boxes (infinite when there are none)
    uint32_t layerCount_[LayerMatrix::kLayers] = {};
    std::vector<uint64_t> rawPairs_;  // (owner dense << 32) | partner dense
    std::vector<uint32_t> cellStart_, cellFill_, byLayer_;
    std::vector<CellRange> cellRange_;
    CellColumns cell_;
    int gridW_ = 0, gridH_ = 0;
    float gridX_ = 0, gridY_ = 0, gridInv_ = 1;
    std::vector<uint32_t> curStart_;
    std::vector<uint32_t> curPartners_;              // dense indices, grouped by owner
    std::vector<uint64_t> prevPartners_, nextPrev_;  // lives of partners, grouped by owner
    std::vector<uint32_t> fresh_;                    // one owner's new partners
    std::vector<Enter> enters_;
};

}  // namespace eng
