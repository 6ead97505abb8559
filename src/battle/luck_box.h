#pragma once
// The luck box a virus may drop: it drifts down, bounces off the side walls and gives the craft a random
// buff (a wing weapon, double fire power or more bullets) when the craft comes close.
#include "battle/battle_types.h"
#include "core/signal.h"
#include "engine/scene/scene_object.h"

namespace eng {
class Rigidbody;
}

namespace vx {

class Player;
class Spawner;

class LuckBox final : public eng::Behaviour {
public:
    // How close (x and y) the craft comes to pick the box.
    static constexpr float kPickDistance = 0.5f;

    bool isTrigger = false;
    eng::Vec3 boxVelocity;  // at full battle speed
    float rotateSpeed = 30;

    // A buff drawn with equal chance from PowerShell .. AddFireSpeed.
    static BuffType DrawBuff(eng::Random& random);
    void DestorySelf();
    void ChangeVelocity(bool isChange);
    // The craft reached it: a buff is drawn and given, the box goes.
    void Pick();
    // Gives the craft this buff and tells the play window (its hint and icon).
    static void GiveBuff(Player* player, BuffType type);
    // The velocity of its body, and setting it (the walls turn it).
    eng::Vec3 bodyVelocity() const;
    void setBodyVelocity(eng::Vec3 v);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    eng::Rigidbody* body_ = nullptr;
    Player* player_ = nullptr;
    Subscription clearSub_, velocitySub_;
};

}  // namespace vx
