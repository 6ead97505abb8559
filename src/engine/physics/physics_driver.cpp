#include "engine/physics/physics_driver.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/time/time.h"

namespace eng {

namespace {

// Tells every active component of `self`'s object that `other` came in, as long as the two still touch
// (a component may disable either of them, and then the rest hear nothing). Components that do not listen
// for contacts are passed over.
void tell(const PhysicsWorld& p, const PhysicsWorld::Enter& e, bool aIsSelf) {
    if (!p.current(e)) return;
    auto* me = static_cast<Collider*>(p.user(aIsSelf ? e.a : e.b));
    auto* it = static_cast<Collider*>(p.user(aIsSelf ? e.b : e.a));
    // While the pair is current both colliders, and so their objects, are alive.
    const auto& list = me->owner().behaviours();
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (!b->hearsContacts() || !b->isActiveAndEnabled()) continue;
        b->onTriggerEnter(*it);
        if (!p.current(e)) return;
    }
}

}  // namespace

void PhysicsDriver::setTimeScale(float s) {
    if (std::isfinite(s)) timeScale_ = s < 0 ? 0 : s;
}

void PhysicsDriver::fixedUpdate() { step(static_cast<float>(Time::fixedDeltaTime) * timeScale_); }

// The colliders and their objects lie all over memory: each loop over the bodies asks for the ones a few
// places ahead before it needs them.
namespace {
constexpr size_t kAheadCollider = 16, kAheadObject = 8;

inline void prefetchAhead(const PhysicsWorld& p, size_t i, size_t n) {
    if (i + kAheadCollider < n) __builtin_prefetch(p.enabledUser(i + kAheadCollider));
    if (i + kAheadObject < n) {
        const auto* c = static_cast<const Collider*>(p.enabledUser(i + kAheadObject));
        const char* o = reinterpret_cast<const char*>(&c->owner());
        __builtin_prefetch(o);
        __builtin_prefetch(o + 64);
        if (const Rigidbody* rb = c->attachedRigidbody()) __builtin_prefetch(rb);
    }
}
}  // namespace

void PhysicsDriver::step(float dt) {
    // Kept alive for the whole step, whatever the notices do to this driver.
    const std::shared_ptr<PhysicsWorld> keep = physics_;
    PhysicsWorld& p = *keep;
    const size_t n = p.enabledCount();
    for (size_t i = 0; i < n; ++i) {
        prefetchAhead(p, i, n);
        static_cast<Collider*>(p.enabledUser(i))->readTransformAt(p, i);
    }
    p.step(dt);
    // Bodies of one parent (the bullets under their root) mostly come together: its world place is found
    // once for the run of them. The places given back are its children's, which never move it.
    const SceneObject* parent = nullptr;
    Vec3 parentPos, parentScale;
    for (size_t i = 0; i < n; ++i) {
        prefetchAhead(p, i, n);
        auto* c = static_cast<Collider*>(p.enabledUser(i));
        if (!c->rigidbody_) continue;
        const SceneObject* up = c->owner().parent();
        if (!up) {
            c->writeTransformAt(p, i);
            parent = nullptr;  // a top-level object may hold the parent in hand
            continue;
        }
        if (up != parent) {
            up->worldPlace(parentPos, parentScale);
            parent = up;
        }
        c->writeTransformAt(p, i, parentPos, parentScale);
    }
    p.deliverEnters(PhysicsWorld::EnterNoticeFn([&p](const PhysicsWorld::Enter& e) {
        tell(p, e, true);
        tell(p, e, false);
    }));
}

}  // namespace eng
