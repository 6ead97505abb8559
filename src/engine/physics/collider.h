#pragma once
// Scene components over the physics world: trigger colliders (circle, box) and the rigidbody whose
// velocity moves them. A collider's body is made when it first comes alive, enabled and disabled with its
// object (a parked pooled object costs nothing per step) and removed when it is destroyed.
//
// The body sits at the object's world position plus `center`, sized by the object's world scale; rotation
// is not applied (a box stays axis-aligned). Each step the body takes its object's place (so moving the
// object by hand moves the body), and a collider with a rigidbody on the same object gives its place back
// after the move. A moving object should not sit under another moving object.
//
// A collider belongs to the physics of a `PhysicsDriver`: the one told with `usePhysics`, else the first
// found on its object or its ancestors, else on a top-level object of the scene or of the kept objects.
// When a contact starts, every active component of each of the two objects hears `onTriggerEnter` with
// the other collider: first the object whose body came alive later (the bullet just fetched from its
// pool), then the other, as long as the two still touch.
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace eng {

class PhysicsDriver;
class Rigidbody;

class Collider : public Behaviour {
public:
    Vec2f center;  // offset from the object's position, in the object's units

    ~Collider() override;

    int layer() const { return layer_; }
    // 0 … 31; anything else is taken as 0 and logged.
    void setLayer(int layer);
    Rigidbody* attachedRigidbody() const { return rigidbody_; }
    // Its physics, or nullptr before it first came alive or when no driver was found.
    PhysicsWorld* physics() const;
    BodyHandle body() const { return body_; }
    // Whether this and `other` overlapped at the last step and both are still enabled.
    bool touching(const Collider& other) const;
    // Puts the collider in this driver's physics (takes effect on the next enable if it is enabled now).
    void usePhysics(PhysicsDriver& driver);

protected:
    // The shape in world units for the object's world scale.
    virtual Shape worldShape(Vec3 worldScale) const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsDriver;
    friend class Rigidbody;
    PhysicsDriver* findDriver() const;
    void readTransform(PhysicsWorld& physics);
    template <class Set>
    void readPlace(Set set);
    // The same for the body at place `i` among the enabled ones (the driver's pass over them all).
    void readTransformAt(PhysicsWorld& physics, size_t i);
    void writeTransformAt(const PhysicsWorld& physics, size_t i);
    // The same, given the world place of the object's parent.
    void writeTransformAt(const PhysicsWorld& physics, size_t i, const Vec3& parentPos,
                          const Vec3& parentScale);
    void release();

    std::weak_ptr<PhysicsWorld> physics_;
    BodyHandle body_;
    Rigidbody* rigidbody_ = nullptr;
    int layer_ = 0;
    Vec2f worldOffset_;  // `center` in world units, as of the last read
    float z_ = 0;        // the object's world z, kept when its place is given back
    bool warnedNoDriver_ = false;
};

// A circle of `radius`, scaled by the larger of the object's x and y world scale.
class CircleCollider final : public Collider {
public:
    float radius = 0.5f;

protected:
    Shape worldShape(Vec3 worldScale) const override;
};

// An axis-aligned box of `size` (width, height), scaled by the object's world scale.
class BoxCollider final : public Collider {
public:
    Vec2f size{1, 1};

protected:
    Shape worldShape(Vec3 worldScale) const override;
};

// Makes the colliders on its object move with `velocity` (world units a second) at each step. The velocity
// is set directly and nothing changes it: triggers do not push. Its z moves nothing: the field is the
// screen plane.
class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v) { velocity_ = v; }

protected:
    void awake() override;

private:
    friend class Collider;
    void link(Collider& c);
    void unlink(Collider& c);

    Vec3 velocity_;
    std::vector<Collider*> colliders_;
};

}  // namespace eng
