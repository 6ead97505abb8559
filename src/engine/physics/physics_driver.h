#pragma once
// Owns a physics world and steps it at each fixed step of the game's time, times its own `timeScale`
// (slow motion of one part of the game without slowing the rest). A step: every enabled body takes its
// object's place, the bodies move and give their places back, then each new contact is told to both
// objects. The step runs where the driver's fixed step falls among the other components'.
#include <memory>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace eng {

class PhysicsDriver final : public Behaviour {
public:
    PhysicsWorld& physics() { return *physics_; }
    const PhysicsWorld& physics() const { return *physics_; }

    float timeScale() const { return timeScale_; }
    // Negative is taken as 0; a value that is not a finite number is ignored.
    void setTimeScale(float s);

    // One step of `dt` seconds of physics time.
    void step(float dt);

protected:
    void fixedUpdate() override;

private:
    friend class Collider;
    std::shared_ptr<PhysicsWorld> physics_ = std::make_shared<PhysicsWorld>();
    float timeScale_ = 1;
};

}  // namespace eng
