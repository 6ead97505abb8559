/*
 * Ties scene objects to bodies in a physics world. A collider finds its world and creates its body
 * when first enabled; after that, enabling and disabling only switch the body until release
 * destroys it. In each step the driver has places read into the bodies, moves them, and has the
 * moving ones written back, using the offset and z saved by the read. Collider and Rigidbody hold
 * raw pointers to each other, which link, unlink and both destructors keep matched.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics_driver.h"
#include "engine/scene/world.h"

namespace eng {

Collider::~Collider() {
    release();
    if (rigidbody_) rigidbody_->unlink(*this);
}

void Collider::setLayer(int layer) {
    if (!LayerMatrix::validLayer(layer)) {
        world().log(LogLevel::Error, "collider on " + owner().path() + ": layer " + std::to_string(layer) +
                                         " is not 0 to 31; taken as 0");
        layer = 0;
    }
    layer_ = layer;
    // Before the first enable there is no world to tell; onEnable passes the stored layer on.
    if (auto p = physics_.lock()) p->setLayer(body_, layer_);
}

PhysicsWorld* Collider::physics() const { return physics_.lock().get(); }

bool Collider::touching(const Collider& other) const {
    auto p = physics_.lock();
    // A handle has meaning only in its own world, so colliders of different worlds never touch.
    return p && other.physics_.lock() == p && p->touching(body_, other.body_);
}

void Collider::usePhysics(PhysicsDriver& driver) {
    if (physics_.lock() == driver.physics_) return;
    // Must come before physics_ changes, since release destroys the body through the old world.
    release();
    physics_ = driver.physics_;
    if (isActiveAndEnabled()) onEnable();
}

PhysicsDriver* Collider::findDriver() const {
    // The nearest driver wins, starting with the object itself.
    for (const SceneObject* o = &owner(); o; o = o->parent())
        if (auto* d = o->get<PhysicsDriver>()) return d;
    for (SceneObject* top : {&world().root(), &world().persistent()})
        for (const auto& c : top->children())
            if (auto* d = c->get<PhysicsDriver>()) return d;
    return nullptr;
}

void Collider::onEnable() {
    auto p = physics_.lock();
    if (!p) {
        PhysicsDriver* d = findDriver();
        if (!d) {
            if (!warnedNoDriver_)
                world().log(LogLevel::Error,
                            "collider on " + owner().path() + " found no physics driver; it meets nothing");
            warnedNoDriver_ = true;
            return;
        }
        physics_ = d->physics_;
        p = d->physics_;
    }
    // Linked before the place is read, because readPlace reports the body as moving only when
    // rigidbody_ is set.
    if (!rigidbody_)
        if (Rigidbody* rb = owner().get<Rigidbody>()) rb->link(*this);
    if (!p->alive(body_)) {
        BodyDef def;
        // Created disabled, so that layer and place are set before the body is switched on.
        def.enabled = false;
        def.user = this;
        body_ = p->create(def);
    }
    p->setLayer(body_, layer_);
    readTransform(*p);
    p->setEnabled(body_, true);
}

void Collider::onDisable() {
    if (auto p = physics_.lock()) p->setEnabled(body_, false);
}

void Collider::onDestroy() { release(); }

// Both onDestroy and the destructor come here; resetting the handle keeps a second run from naming
// the destroyed body.
void Collider::release() {
    if (auto p = physics_.lock()) p->destroy(body_);
    body_ = {};
}

// The object's world place as the body's: `set(position, shape, moving, velocity)`.
template <class Set>
void Collider::readPlace(Set set) {
    const SceneObject& o = owner();
    Vec3 pos, scale;
    o.worldPlace(pos, scale);
    worldOffset_ = {center.x * scale.x, center.y * scale.y};
    z_ = pos.z;
    Vec2f v;
    if (rigidbody_) {
        const Vec3 rv = rigidbody_->velocity();
        v = {rv.x, rv.y};
    }
    set(Vec2f{pos.x, pos.y} + worldOffset_, worldShape(scale), rigidbody_ != nullptr, v);
}

void Collider::readTransform(PhysicsWorld& p) {
    readPlace([&](Vec2f at, Shape s, bool moving, Vec2f v) { p.setPlace(body_, at, s, moving, v); });
}

void Collider::readTransformAt(PhysicsWorld& p, size_t i) {
    readPlace([&](Vec2f at, Shape s, bool moving, Vec2f v) { p.setPlaceAt(i, at, s, moving, v); });
}

void Collider::writeTransformAt(const PhysicsWorld& p, size_t i) {
    // Undoes the offset added by the read: with center.x 1 and scale 2 an object at 5 has its body
    // at 7, and a body moved to 7.5 puts the object at 5.5.
    const Vec2f at = p.positionAt(i) - worldOffset_;
    owner().setWorldPosition({at.x, at.y, z_});
}

void Collider::writeTransformAt(const PhysicsWorld& p, size_t i, const Vec3& parentPos,
                                const Vec3& parentScale) {
    const Vec2f at = p.positionAt(i) - worldOffset_;
    owner().setWorldPositionUnder({at.x, at.y, z_}, parentPos, parentScale);
}

Shape CircleCollider::worldShape(Vec3 s) const {
    // A mirrored object has negative scale, so sizes use its absolute value: radius 0.5 at scale
    // (2, -3) gives 1.5.
    return Shape::circle(radius * std::max(std::fabs(s.x), std::fabs(s.y)));
}

Shape BoxCollider::worldShape(Vec3 s) const {
    return Shape::box(0.5f * size.x * std::fabs(s.x), 0.5f * size.y * std::fabs(s.y));
}

Rigidbody::~Rigidbody() {
    // Cleared directly, as unlink would erase from the list being walked.
    for (Collider* c : colliders_) c->rigidbody_ = nullptr;
}

// Colliders already alive on the object start moving with this body.
void Rigidbody::awake() {
    for (const auto& b : owner().behaviours())
        if (auto* c = dynamic_cast<Collider*>(b.get()); c && !c->rigidbody_) link(*c);
}

void Rigidbody::link(Collider& c) {
    // Keeps a collider from being listed twice.
    if (c.rigidbody_ == this) return;
    if (c.rigidbody_) c.rigidbody_->unlink(c);
    c.rigidbody_ = this;
    colliders_.push_back(&c);
}

void Rigidbody::unlink(Collider& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    if (c.rigidbody_ == this) c.rigidbody_ = nullptr;
}

}  // namespace eng
