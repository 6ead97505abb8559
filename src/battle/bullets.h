#pragma once
// The shots of the craft and of the wing weapons. A bullet flies with the velocity its shooter gives it,
// lives a fixed time of battle time and goes back to the pool; the enemy it touches applies the damage of
// its kind.
#include <cstdint>
#include <string>

#include "core/config/weapon_config.h"
#include "core/signal.h"
#include "engine/scene/scene_object.h"

namespace vx {

class Spawner;
class ObjectPool;

// The craft's plain shot: its x settles on the volley's row within movePeriod.
class Bullet final : public eng::Behaviour {
public:
    float lifetime = 2;
    eng::Vec3 targetPos;
    float moveTimer = 0;
    float movePeriod = 0.1f;

protected:
    void onEnable() override;
    void fixedUpdate() override;

private:
    float life_ = 0;
    const Spawner* spawner_ = nullptr;  // found when fired: the battle speed is read every step
    ObjectPool* pool_ = nullptr;        // found when fired: it goes back there
};

// The wing weapons' bullets: their damage is fixed when fired from the craft's fire power.
class AbstractBullet : public eng::Behaviour {
public:
    int64_t bulletPower = 0;
    float lifetime = 8;

    // The damage of a weapon bullet of this kind at the craft's present fire power.
    static int64_t CalculPowerByType(const AbstractBullet& bullet);
    virtual WeaponType weaponRow() const = 0;  // the weapon row whose powerConst it uses
    void InitBullet() { bulletPower = CalculPowerByType(*this); }
    void DestroyImmediate();

protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    // The life ran out (the split shell splits here).
    virtual void lifeEnded() { DestroyImmediate(); }
    const Spawner* spawner_ = nullptr;  // found when fired: the battle speed is read every step
    ObjectPool* pool_ = nullptr;        // found when fired: it goes back there

private:
    float life_ = 0;
    Subscription clearSub_;
};

class PowerShellBullet final : public AbstractBullet {
public:
    WeaponType weaponRow() const override { return WeaponType::PowerShell; }
};

// A beam from the weapon's muzzle up the field: it stands where it was fired and cuts every virus it
// touches in its short life.
class LaserBullet final : public AbstractBullet {
public:
    WeaponType weaponRow() const override { return WeaponType::Laser; }

protected:
    void onEnable() override;
};

class SplitShellBullet final : public AbstractBullet {
public:
    std::string childBullet = "SplitShellChildBullet";
    WeaponType weaponRow() const override { return WeaponType::SplitShell; }
    void SplitBullet();

protected:
    void lifeEnded() override { SplitBullet(); }
};

// Damage from the split shell row's childBulletConst.
class SplitShellChildBullet final : public AbstractBullet {
public:
    WeaponType weaponRow() const override { return WeaponType::None; }
};

// Spins and grows to `target` at `speed` scale a second; each virus it meets takes the rest of its power.
class RotateShellBullet final : public AbstractBullet {
public:
    eng::SceneObject* effectObj = nullptr;
    float target = 2;
    float speed = 1.5f;
    WeaponType weaponRow() const override { return WeaponType::RotateShell; }
    void WeakenBulletPower(int64_t num);

protected:
    void onEnable() override;
    void update() override;
};

// Deals the craft's fire power at the moment of the hit; its own power is computed but not used.
class DoubleFireBullet final : public AbstractBullet {
public:
    WeaponType weaponRow() const override { return WeaponType::DoubleFire; }
};

}  // namespace vx
