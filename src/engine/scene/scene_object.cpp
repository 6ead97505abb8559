#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/world.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {
    routines_.watch(&SceneObject::routineStarted, this);
}

SceneObject::~SceneObject() {
    if (!world_.tearingDown_) {
        // Out of every schedule before the memory goes; children leave on their own.
        for (auto& b : behaviours_) world_.unschedule(*b);
        world_.routineHosts_.remove(*this);
        if (linked_) {
            prevInOrder_->nextInOrder_ = nextInOrder_;
            if (nextInOrder_) nextInOrder_->prevInOrder_ = prevInOrder_;
            linked_ = false;
        }
    }
    // Routines go first, so their frames are freed while the children and components they may
    // refer to still exist.
    routines_.stopAll();
    children_.clear();
    behaviours_.clear();
}

Vec3 SceneObject::worldScale() const {
    Vec3 s = transform_.scale;
    for (SceneObject* p = parent_; p; p = p->parent_)
        s = {s.x * p->transform_.scale.x, s.y * p->transform_.scale.y, s.z * p->transform_.scale.z};
    return s;
}

Vec3 SceneObject::worldPosition() const {
    // One walk up the parents (each applies its scale, then its place), not a walk per level: the
    // physics reads every body's place each step.
    Vec3 v = transform_.position;
    // A local x of 2 under a parent at 10 with scale 3 gives 16; a grandparent at 1 with scale 0.5
    // makes that 9.
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        const Vec3& s = p->transform_.scale;
        const Vec3& t = p->transform_.position;
        v = {t.x + v.x * s.x, t.y + v.y * s.y, t.z + v.z * s.z};
    }
    return v;
}

// Gives the results of worldPosition and worldScale from a single walk, for callers that need
// both.
void SceneObject::worldPlace(Vec3& position, Vec3& scale) const {
    Vec3 v = transform_.position, s = transform_.scale;
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        const Vec3& ps = p->transform_.scale;
        const Vec3& pt = p->transform_.position;
        v = {pt.x + v.x * ps.x, pt.y + v.y * ps.y, pt.z + v.z * ps.z};
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    position = v;
    scale = s;
}

void SceneObject::setWorldPosition(Vec3 p) {
    if (!parent_) {
        transform_.position = p;
        return;
    }
    Vec3 pp, ps;
    parent_->worldPlace(pp, ps);
    setWorldPositionUnder(p, pp, ps);
}

// Undoes one parent step: world x 16 under a parent at 10 with scale 3 gives local 2. On an axis
// with zero scale no local value can reach the target, so 0 is stored instead of an infinity or
// NaN.
void SceneObject::setWorldPositionUnder(Vec3 p, const Vec3& pp, const Vec3& ps) {
    auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    transform_.position = {div(p.x - pp.x, ps.x), div(p.y - pp.y, ps.y), div(p.z - pp.z, ps.z)};
}

SceneObject& SceneObject::createChild(std::string name) {
    return adopt(std::make_unique<SceneObject>(world_, std::move(name)));
}

SceneObject& SceneObject::adopt(std::unique_ptr<SceneObject> child) {
    SceneObject& c = *child;
    const bool wasActive = c.parent_ ? c.activeInHierarchy() : false;
    SceneObject* pred = linked_ ? lastInSubtree() : nullptr;
    c.parent_ = this;
    world_.touchHierarchy(c);
    children_.push_back(std::move(child));
    if (pred) {
        c.linkSubtreeAfter(pred);
        // A fresh empty object (the usual case) is in no schedule yet; anything else may be.
        if (!c.behaviours_.empty() || !c.children_.empty() || !c.routines_.empty()) world_.reorder();
    }
    c.refreshCached();
    const bool nowActive = c.activeInHierarchy();
    if (nowActive != wasActive && c.active_) c.propagateActivation(nowActive);
    return c;
}

void SceneObject::detachChild(SceneObject* child, std::unique_ptr<SceneObject>& out) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
    if (it == children_.end()) return;
    world_.touchHierarchy(*this);
    out = std::move(*it);
    children_.erase(it);
}

void SceneObject::setParent(SceneObject* newParent) {
    if (!newParent) newParent = &world_.root();
    if (newParent == parent_ || newParent == this) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would become its own ancestor
    world_.touchHierarchy(*this);
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<SceneObject> self;
    if (parent_) parent_->detachChild(this, self);
    if (!self) return;
    if (linked_) unlinkSubtree();
    SceneObject* pred = newParent->linked_ ? newParent->lastInSubtree() : nullptr;
    parent_ = newParent;
    world_.touchHierarchy(*this);
    newParent->children_.push_back(std::move(self));
    if (pred) linkSubtreeAfter(pred);
    world_.reorder();
    refreshCached();
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) propagateActivation(nowActive);
}

int SceneObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    world_.touchHierarchy(*this);
    const int from = siblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    if (to == from) return;
    const bool wasLinked = linked_;
    if (wasLinked) unlinkSubtree();
    auto self = std::move(v[static_cast<size_t>(from)]);
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, std::move(self));
    if (!wasLinked) return;
    linkSubtreeAfter(to == 0 ? parent_ : v[static_cast<size_t>(to) - 1]->lastInSubtree());
    world_.reorder();
}

// An empty path gives this object, and a part without a match gives null. The first child with a
// matching name is taken, and a later namesake is not tried if the rest of the path fails below
// it.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

// The topmost object is left out, so the result reads as a path from it, and its own path is
// empty.
std::string SceneObject::path() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o && o->parent_; o = o->parent_) chain.push_back(o);
    std::string p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!p.empty()) p += '/';
        p += (*it)->name_;
    }
    return p;
}

bool SceneObject::pathEndsWith(std::string_view tail) const {
    // The names from this object up, matched against the tail from its end; a slash stands between two
    // names, none before the top-level object's.
    for (const SceneObject* o = this; o && o->parent_; o = o->parent_) {
        const std::string_view name = o->name_;
        if (tail.size() < name.size())  // the tail starts inside this name, right after a slash in it
            return name[name.size() - tail.size() - 1] == '/' && name.ends_with(tail);
        if (!tail.ends_with(name)) return false;
        tail.remove_suffix(name.size());
        const bool slashBefore = o->parent_->parent_ != nullptr;
        if (tail.empty()) return slashBefore;
        if (!slashBefore || tail.back() != '/') return false;
        tail.remove_suffix(1);
    }
    return false;
}

void SceneObject::refreshCached() {
    // Each flag follows from the parent's and the object's own: where neither changes, nothing below does.
    const bool in = active_ && (!parent_ || parent_->inHierarchy_);
    const bool gone = destroyPending_ || (parent_ && parent_->gone_);
    if (in == inHierarchy_ && gone == gone_) return;
    // Written before the children are visited, because each child works out its flags from its
    // parent's.
    inHierarchy_ = in;
    gone_ = gone;
    for (auto& c : children_) c->refreshCached();
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    world_.touchHierarchy(*this);
    const bool was = activeInHierarchy();
    active_ = active;
    refreshCached();
    const bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

void SceneObject::enabled(Behaviour& b) {
    // Set before the caller runs onEnable, so that if this hook deactivates the object,
    // propagateActivation finds the flag and calls onDisable.
    b.enabledCalled_ = true;
    world_.schedule(b);
}

void SceneObject::routineStarted(void* self) {
    auto* o = static_cast<SceneObject*>(self);
    o->world_.routineHosts_.add(*o);
}

SceneObject* SceneObject::lastInSubtree() {
    SceneObject* o = this;
    while (!o->children_.empty()) o = o->children_.back().get();
    return o;
}

// Each child goes after the last object of the one before it: A with children B and C, where B
// holds D, is linked as A B D C.
SceneObject* SceneObject::linkSubtreeAfter(SceneObject* pred) {
    linkAfter(pred);
    SceneObject* last = this;
    for (auto& c : children_) last = c->linkSubtreeAfter(last);
    return last;
}

// A subtree is one unbroken run in the list, so joining its two outer neighbours removes it whole.
// The links inside the run stay intact, and the loop uses them to clear linked_.
void SceneObject::unlinkSubtree() {
    SceneObject* last = lastInSubtree();
    prevInOrder_->nextInOrder_ = last->nextInOrder_;
    if (last->nextInOrder_) last->nextInOrder_->prevInOrder_ = prevInOrder_;
    for (SceneObject* o = this;; o = o->nextInOrder_) {
        o->linked_ = false;
        if (o == last) break;
    }
}

void SceneObject::linkAfter(SceneObject* pred) {
    prevInOrder_ = pred;
    nextInOrder_ = pred->nextInOrder_;
    if (nextInOrder_) nextInOrder_->prevInOrder_ = this;
    pred->nextInOrder_ = this;
    linked_ = true;
    const uint64_t lo = pred->order_;
    const uint64_t hi = nextInOrder_ ? nextInOrder_->order_ : UINT64_MAX;
    // A modest step where there is room, so that objects appended one after another keep finding room.
    constexpr uint64_t kStep = uint64_t{1} << 32;
    // Between labels 100 and 110 the new one is 105; at the end of the list it is usually the
    // predecessor's plus kStep. A gap below 2 has no free label, so the object borrows its
    // predecessor's until relabelAround separates them.
    if (hi - lo >= 2) {
        order_ = lo + std::min((hi - lo) / 2, kStep);
        return;
    }
    order_ = lo;
    relabelAround();
}

void SceneObject::relabelAround() {
    // No label left between the neighbours: spread the labels of the smallest aligned block around this
    // object that is not too crowded (at most 1.5^i objects in a block of 2^i labels), which keeps the
    // cost of an insertion logarithmic on average.
    const uint64_t lo = order_;
    SceneObject* first = this;
    SceneObject* last = this;
    uint64_t count = 1;
    for (int i = 1; i <= 64; ++i) {
        const uint64_t span = i == 64 ? UINT64_MAX : (uint64_t{1} << i) - 1;
        // Clearing the low i bits finds the block's start: label 13 with i = 2 lies in 12 to 15.
        // Each block contains the previous one, so first, last and count carry on from there.
        const uint64_t base = lo & ~span;
        const uint64_t top = base + span;
        while (first->prevInOrder_ && first->prevInOrder_->order_ >= base) {
            first = first->prevInOrder_;
            ++count;
        }
        while (last->nextInOrder_ && last->nextInOrder_->order_ <= top) {
            last = last->nextInOrder_;
            ++count;
        }
        if (i < 64 && static_cast<double>(count) > std::pow(1.5, i)) continue;
        // Three objects in a block of 8 pass the limit of 3.375 and get a step of 7 / 3 = 2, so
        // labels base, base + 2 and base + 4. They stay inside the block, which keeps them in
        // order with the neighbours outside it.
        const uint64_t step = span / count;
        uint64_t label = base;
        for (SceneObject* o = first;; o = o->nextInOrder_) {
            o->order_ = label;
            label += step;
            if (o == last) break;
        }
        return;
    }
}

void SceneObject::propagateActivation(bool nowActive) {
    // Components first, then children; each call re-checks, since a hook may change the tree.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        if (nowActive) {
            if (!activeInHierarchy()) return;
            if (!b.awoken_) {
                b.awoken_ = true;
                b.awake();
            }
            // Checked again because awake may have switched the object off, or on again through a
            // nested call that already ran onEnable.
            if (!b.enabledCalled_ && activeInHierarchy()) {
                enabled(b);
                b.onEnable();
            }
        } else if (b.enabledCalled_) {
            // Cleared before the hook, so that a nested deactivation does not call onDisable
            // twice.
            b.enabledCalled_ = false;
            world_.disabled();
            b.onDisable();
        }
    }
    if (!nowActive) routines_.stopAll();
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject& c = *children_[i];
        // A child switched off itself was inactive before and stays so, and with it everything
        // below.
        if (!c.active_) continue;
        if (nowActive && !activeInHierarchy()) return;
        c.propagateActivation(nowActive);
    }
}

void SceneObject::attach(Behaviour& b) {
    b.bornFrame_ = world_.time().frameCount();
    world_.touchHierarchy(*this);
    if (!activeInHierarchy() || !parent_) return;
    b.awoken_ = true;
    b.awake();
    if (activeInHierarchy() && !b.enabledCalled_) {
        enabled(b);
        b.onEnable();
    }
}

void SceneObject::destroy() {
    if (destroyPending_) return;
    world_.touchHierarchy(*this);
    markPending();
    world_.queueDestroy(this);
}

void SceneObject::markPending() {
    // The whole subtree is going: its objects skip the rest of the frame, and a later destroy() of one of
    // them (say from a clean-up hook while its parent goes) must not queue an object about to be freed.
    destroyPending_ = true;
    gone_ = true;
    for (auto& c : children_) c->markPending();
}

}  // namespace eng
