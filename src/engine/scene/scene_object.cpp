#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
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
    if (!parent_) return transform_.position;
    const Vec3 pp = parent_->worldPosition(), ps = parent_->worldScale();
    const Vec3& l = transform_.position;
    return {pp.x + l.x * ps.x, pp.y + l.y * ps.y, pp.z + l.z * ps.z};
}

void SceneObject::setWorldPosition(Vec3 p) {
    if (!parent_) {
        transform_.position = p;
        return;
    }
    const Vec3 pp = parent_->worldPosition(), ps = parent_->worldScale();
    auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    transform_.position = {div(p.x - pp.x, ps.x), div(p.y - pp.y, ps.y), div(p.z - pp.z, ps.z)};
}

SceneObject& SceneObject::createChild(std::string name) {
    return adopt(std::make_unique<SceneObject>(world_, std::move(name)));
}

SceneObject& SceneObject::adopt(std::unique_ptr<SceneObject> child) {
    SceneObject& c = *child;
    world_.touchHierarchy();
    const bool wasActive = c.parent_ ? c.activeInHierarchy() : false;
    c.parent_ = this;
    children_.push_back(std::move(child));
    const bool nowActive = c.activeInHierarchy();
    if (nowActive != wasActive && c.active_) c.propagateActivation(nowActive);
    return c;
}

void SceneObject::detachChild(SceneObject* child, std::unique_ptr<SceneObject>& out) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
    if (it == children_.end()) return;
    world_.touchHierarchy();
    out = std::move(*it);
    children_.erase(it);
}

void SceneObject::setParent(SceneObject* newParent) {
    if (!newParent) newParent = &world_.root();
    if (newParent == parent_ || newParent == this) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would become its own ancestor
    world_.touchHierarchy();
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<SceneObject> self;
    if (parent_) parent_->detachChild(this, self);
    if (!self) return;
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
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
    world_.touchHierarchy();
    const int from = siblingIndex();
    auto self = std::move(v[static_cast<size_t>(from)]);
    v.erase(v.begin() + from);
    const int to = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + to, std::move(self));
}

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

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    world_.touchHierarchy();
    const bool was = activeInHierarchy();
    active_ = active;
    const bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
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
            if (!b.enabledCalled_ && activeInHierarchy()) {
                b.enabledCalled_ = true;
                b.onEnable();
            }
        } else if (b.enabledCalled_) {
            b.enabledCalled_ = false;
            b.onDisable();
        }
    }
    if (!nowActive) routines_.stopAll();
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject& c = *children_[i];
        if (!c.active_) continue;
        if (nowActive && !activeInHierarchy()) return;
        c.propagateActivation(nowActive);
    }
}

void SceneObject::attach(Behaviour& b) {
    b.bornFrame_ = world_.time().frameCount();
    world_.touchHierarchy();
    if (!activeInHierarchy() || !parent_) return;
    b.awoken_ = true;
    b.awake();
    if (activeInHierarchy() && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        b.onEnable();
    }
}

void SceneObject::destroy() {
    if (destroyPending_) return;
    world_.touchHierarchy();
    markPending();
    world_.queueDestroy(this);
}

void SceneObject::markPending() {
    // The whole subtree is going: its objects skip the rest of the frame, and a later destroy() of one of
    // them (say from a clean-up hook while its parent goes) must not queue an object about to be freed.
    destroyPending_ = true;
    for (auto& c : children_) c->markPending();
}

}  // namespace eng
