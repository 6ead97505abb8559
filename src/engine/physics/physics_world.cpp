/*
 * Keeps bodies in parallel packed arrays and turns their overlaps into one notice per new contact.
 * A handle reaches its body through a slot table whose entry is rewritten whenever the body moves
 * within the arrays; the enabled bodies fill the front, up to `enabledCount_`. A step moves
 * bodies, computes bounds, collects raw pairs and compares them with the partners remembered from
 * the step before. New contacts wait in `enters_` until `deliverEnters` is called, and the next
 * step discards those still waiting. Contacts are remembered by life number, since array positions
 * change between steps.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Keeps the stored layer within 0 to 31, because a step uses it unchecked as an index into the
// layer counts and as a shift amount.
uint8_t layerOf(int layer) { return static_cast<uint8_t>(LayerMatrix::validLayer(layer) ? layer : 0); }

// Small groups (the usual few contacts of one body) sort fastest by insertion.
template <class T, class Less>
void sortSmall(T* first, T* last, Less less) {
    if (last - first > 16) {
        std::sort(first, last, less);
        return;
    }
    for (T* i = first + 1; i < last; ++i) {
        T v = *i;
        T* j = i;
        for (; j > first && less(v, j[-1]); --j) *j = j[-1];
        *j = v;
    }
}

}  // namespace

void LayerMatrix::setAll(bool meet) {
    for (uint32_t& r : rows_) r = meet ? UINT32_MAX : 0u;
}

// Writes both rows, since the pair searches read the mask of just one of the two layers.
void LayerMatrix::set(int a, int b, bool meet) {
    if (!validLayer(a) || !validLayer(b)) return;
    if (meet) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

bool LayerMatrix::meets(int a, int b) const {
    return validLayer(a) && validLayer(b) && ((rows_[a] >> b) & 1u);
}

// Appends the body behind the enabled ones, then lets `setEnabled` swap it into the front group if
// it is wanted there.
BodyHandle PhysicsWorld::create(const BodyDef& def) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        // A fresh slot starts at generation 1, so a handle with the default generation 0 does not
        // match it.
        slots_.push_back({kFree, 1});
    }
    const uint32_t dense = static_cast<uint32_t>(hot_.size());
    Hot h{};
    h.px = finiteOr(def.position.x, 0);
    h.py = finiteOr(def.position.y, 0);
    h.vx = finiteOr(def.velocity.x, 0);
    h.vy = finiteOr(def.velocity.y, 0);
    h.kind = def.shape.kind;
    h.hx = sizeOf(def.shape.halfX);
    // A circle repeats its radius in `hy`, so the bounding box code needs no case for the shape.
    h.hy = def.shape.kind == ShapeKind::Circle ? h.hx : sizeOf(def.shape.halfY);
    h.layer = layerOf(def.layer);
    h.moving = def.moving;
    hot_.push_back(h);
    Cold c{};
    // Life 0 means not yet enabled; the lives handed out start at 1.
    c.life = 0;
    c.slot = slot;
    c.user = def.user;
    cold_.push_back(c);
    slots_[slot].dense = dense;
    const BodyHandle handle{slot, slots_[slot].generation};
    if (def.enabled) setEnabled(handle, true);
    return handle;
}

void PhysicsWorld::destroy(BodyHandle h) {
    const uint32_t d = denseOf(h);
    if (d == kFree) return;
    // Disabling first takes the body out of the front group. Otherwise the swap below could bring
    // a disabled body in among the enabled ones.
    setEnabled(h, false);
    const uint32_t last = static_cast<uint32_t>(hot_.size() - 1);
    // The index is looked up again because disabling may have moved the body.
    swapDense(denseOf(h), last);
    hot_.pop_back();
    cold_.pop_back();
    Slot& s = slots_[h.index];
    s.dense = kFree;
    // Handles to the old body stop matching here, before the slot can be reused.
    ++s.generation;
    freeSlots_.push_back(h.index);
}

bool PhysicsWorld::alive(BodyHandle h) const { return denseOf(h) != kFree; }

uint32_t PhysicsWorld::denseOf(BodyHandle h) const {
    if (h.index >= slots_.size()) return kFree;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.dense : kFree;
}

PhysicsWorld::Hot* PhysicsWorld::find(BodyHandle h) {
    const uint32_t d = denseOf(h);
    return d == kFree ? nullptr : &hot_[d];
}

const PhysicsWorld::Hot* PhysicsWorld::find(BodyHandle h) const {
    const uint32_t d = denseOf(h);
    return d == kFree ? nullptr : &hot_[d];
}

// Swaps two bodies in both arrays and repoints their slots, so handles held elsewhere stay valid.
// Indices and `Hot` pointers taken before the call may now refer to another body.
void PhysicsWorld::swapDense(uint32_t i, uint32_t j) {
    if (i == j) return;
    std::swap(hot_[i], hot_[j]);
    std::swap(cold_[i], cold_[j]);
    slots_[cold_[i].slot].dense = i;
    slots_[cold_[j].slot].dense = j;
}

void PhysicsWorld::setEnabled(BodyHandle h, bool on) {
    const uint32_t d = denseOf(h);
    if (d == kFree) return;
    const bool isOn = d < enabledCount_;
    if (on == isOn) return;
    if (on) {
        // The first disabled body trades places with this one, and the boundary then moves past
        // it. With 3 enabled and this body at 5, it goes to 3 and the count becomes 4.
        swapDense(d, static_cast<uint32_t>(enabledCount_));
        Cold& c = cold_[enabledCount_];
        // The new life makes other owners see this body as a new partner; clearing `prevCount`
        // forgets the contacts it owned itself.
        c.life = nextLife_++;
        c.prevCount = 0;
        ++enabledCount_;
    } else {
        // Lowering the count first makes it the index of the last enabled body, which fills the
        // gap.
        --enabledCount_;
        swapDense(d, static_cast<uint32_t>(enabledCount_));
    }
}

// A dead handle gives `kFree`, the largest 32-bit value, which fails the comparison.
bool PhysicsWorld::enabled(BodyHandle h) const { return denseOf(h) < enabledCount_; }

void PhysicsWorld::setPosition(BodyHandle h, Vec2f p) {
    if (Hot* b = find(h); b && std::isfinite(p.x) && std::isfinite(p.y)) {
        b->px = p.x;
        b->py = p.y;
    }
}

Vec2f PhysicsWorld::position(BodyHandle h) const {
    const Hot* b = find(h);
    return b ? Vec2f{b->px, b->py} : Vec2f{};
}

void PhysicsWorld::setVelocity(BodyHandle h, Vec2f v) {
    if (Hot* b = find(h)) {
        b->vx = finiteOr(v.x, 0);
        b->vy = finiteOr(v.y, 0);
    }
}

Vec2f PhysicsWorld::velocity(BodyHandle h) const {
    const Hot* b = find(h);
    return b ? Vec2f{b->vx, b->vy} : Vec2f{};
}

void PhysicsWorld::setShape(BodyHandle h, Shape s) {
    if (Hot* b = find(h)) {
        b->kind = s.kind;
        b->hx = sizeOf(s.halfX);
        b->hy = s.kind == ShapeKind::Circle ? b->hx : sizeOf(s.halfY);
    }
}

Shape PhysicsWorld::shape(BodyHandle h) const {
    const Hot* b = find(h);
    return b ? Shape{b->kind, b->hx, b->hy} : Shape{};
}

void PhysicsWorld::setLayer(BodyHandle h, int layer) {
    if (Hot* b = find(h)) b->layer = layerOf(layer);
}

int PhysicsWorld::layer(BodyHandle h) const {
    const Hot* b = find(h);
    return b ? b->layer : 0;
}

void PhysicsWorld::setMoving(BodyHandle h, bool moving) {
    if (Hot* b = find(h)) b->moving = moving;
}

bool PhysicsWorld::moving(BodyHandle h) const {
    const Hot* b = find(h);
    return b && b->moving;
}

void* PhysicsWorld::user(BodyHandle h) const {
    const uint32_t d = denseOf(h);
    return d == kFree ? nullptr : cold_[d].user;
}

void PhysicsWorld::setPlace(BodyHandle h, Vec2f p, Shape s, bool moving, Vec2f v) {
    const uint32_t d = denseOf(h);
    if (d != kFree) setPlaceAt(d, p, s, moving, v);
}

void PhysicsWorld::setCellSize(float size) {
    if (std::isfinite(size) && size > 1e-4f) cellSize_ = size;
}

void PhysicsWorld::step(float dt) {
    // A step called from inside a notice would clear the list that delivery is walking.
    if (delivering_) return;
    enters_.clear();
    const size_t n = enabledCount_;
    if (std::isfinite(dt) && dt > 0)
        for (size_t i = 0; i < n; ++i) {
            Hot& b = hot_[i];
            if (!b.moving) continue;
            b.px += b.vx * dt;
            b.py += b.vy * dt;
        }
    // Must follow the movement and precede the search: both searches read the boxes and lives
    // stored here.
    computeBounds();
    rawPairs_.clear();
    if (broadphase_ == Broadphase::Naive)
        findPairsNaive();
    else
        findPairsGrid();
    collectContacts();
}

// Groups this step's pairs by owner, compares each owner's partners with those of the last step, and
// queues the partners it did not have then.
void PhysicsWorld::collectContacts() {
    const size_t n = enabledCount_;
    // A counting sort by owner. With 3 bodies and owners 2, 0, 2, the counts 0, 1, 0, 2 sum to 0,
    // 1, 1, 3, so owner 2 has entries 1 and 2.
    curStart_.assign(n + 1, 0);
    for (uint64_t p : rawPairs_) ++curStart_[(p >> 32) + 1];
    for (size_t i = 0; i < n; ++i) curStart_[i + 1] += curStart_[i];
    curPartners_.resize(rawPairs_.size());
    // The grid has finished with `cellFill_` by now, so it serves here as each owner's write
    // position.
    cellFill_.assign(curStart_.begin(), curStart_.end() - 1);
    for (uint64_t p : rawPairs_) curPartners_[cellFill_[p >> 32]++] = static_cast<uint32_t>(p);
    nextPrev_.resize(rawPairs_.size());
    uint64_t* next = nextPrev_.data();
    const uint64_t* life = life_.data();
    for (uint32_t o = 0; o < n; ++o) {
        const uint32_t* first = curPartners_.data() + curStart_[o];
        const uint32_t* last = curPartners_.data() + curStart_[o + 1];
        Cold& owner = cold_[o];
        uint64_t* prev = prevPartners_.data() + owner.prevBegin;
        const uint32_t prevCount = owner.prevCount;
        // Which partners are new: a few compared all at once, many by search.
        const bool many = prevCount > 16;
        // Sorting in place is fine, as this list is replaced after the loop and its order carries
        // no meaning.
        if (many) std::sort(prev, prev + prevCount);
        fresh_.clear();
        for (const uint32_t* p = first; p < last; ++p) {
            const uint64_t l = life[*p];
            bool had = false;
            if (many)
                had = std::binary_search(prev, prev + prevCount, l);
            else
                for (uint32_t j = 0; j < prevCount; ++j) had |= prev[j] == l;
            if (!had) fresh_.push_back(*p);
        }
        // Told from the oldest partner, whichever search found them.
        sortSmall(fresh_.data(), fresh_.data() + fresh_.size(),
                  [life](uint32_t a, uint32_t b) { return life[a] < life[b]; });
        for (uint32_t p : fresh_)
            enters_.push_back({BodyHandle{owner.slot, slots_[owner.slot].generation},
                               BodyHandle{cold_[p].slot, slots_[cold_[p].slot].generation}, owner.life,
                               life[p]});
        // From here the range refers to the list being built, which has the same layout as
        // `curPartners_`. The old range must have been read before this.
        owner.prevBegin = curStart_[o];
        owner.prevCount = curStart_[o + 1] - curStart_[o];
        for (const uint32_t* p = first; p < last; ++p) *next++ = life[*p];
    }
    // Makes this step's lives the ones that `touching` and the next step read, and keeps the old
    // storage for reuse.
    prevPartners_.swap(nextPrev_);
}

void PhysicsWorld::deliverEnters(const EnterFn& fn) {
    // Checked before wrapping, because the lambda below would count as a callable even around an
    // empty `fn`.
    if (!fn) return;
    deliverEnters(EnterNoticeFn([&fn](const Enter& e) { fn(e.a, e.b); }));
}

void PhysicsWorld::deliverEnters(const EnterNoticeFn& fn) {
    if (delivering_ || !fn) return;
    delivering_ = true;
    // Index loop: the notices may create bodies, which never touches this list.
    for (size_t i = 0; i < enters_.size(); ++i) {
        const Enter e = enters_[i];
        // Checked just before each call, since an earlier notice may have ended either life.
        if (current(e)) fn(e);
    }
    enters_.clear();
    delivering_ = false;
}

// Answers from the partners recorded at the last step, so later changes of position or shape are
// not seen. A body re-enabled since then has a life that no recorded contact holds, and gives
// false.
bool PhysicsWorld::touching(BodyHandle a, BodyHandle b) const {
    uint32_t da = denseOf(a), db = denseOf(b);
    if (da >= enabledCount_ || db >= enabledCount_ || da == db) return false;
    if (cold_[db].life > cold_[da].life) std::swap(da, db);  // the newer life owns the contact
    const Cold& owner = cold_[da];
    const uint64_t* first = prevPartners_.data() + owner.prevBegin;
    return std::find(first, first + owner.prevCount, cold_[db].life) != first + owner.prevCount;
}

}  // namespace eng
