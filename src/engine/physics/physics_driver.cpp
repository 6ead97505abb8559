#include "engine/physics/physics_driver.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/time/time.h"

namespace eng {

namespace {

// Tells every active component of `self`'s object that `other` came in, as long as the two still touch
// (a component may disable either of them, and then the rest hear nothing).
void tell(const PhysicsWorld& p, BodyHandle self, BodyHandle other) {
    for (size_t i = 0;; ++i) {
        if (!p.touching(self, other)) return;
        auto* me = static_cast<Collider*>(p.user(self));
        auto* it = static_cast<Collider*>(p.user(other));
        const auto& list = me->owner().behaviours();
        if (i >= list.size()) return;
        Behaviour* b = list[i].get();
        if (b->isActiveAndEnabled()) b->onTriggerEnter(*it);
    }
}

}  // namespace

void PhysicsDriver::setTimeScale(float s) {
    if (std::isfinite(s)) timeScale_ = s < 0 ? 0 : s;
}

void PhysicsDriver::fixedUpdate() { step(static_cast<float>(Time::fixedDeltaTime) * timeScale_); }

void PhysicsDriver::step(float dt) {
    // Kept alive for the whole step, whatever the notices do to this driver.
    const std::shared_ptr<PhysicsWorld> keep = physics_;
    PhysicsWorld& p = *keep;
    p.forEachEnabled([&p](BodyHandle, void* user) { static_cast<Collider*>(user)->readTransform(p); });
    p.step(dt);
    p.forEachEnabled([&p](BodyHandle, void* user) {
        auto* c = static_cast<Collider*>(user);
        if (c->rigidbody_) c->writeTransform(p);
    });
    p.deliverEnters([&p](BodyHandle a, BodyHandle b) {
        tell(p, a, b);
        tell(p, b, a);
    });
}

}  // namespace eng
