#pragma once
// The wing weapons a luck box gives the craft: a small gun slides in beside it, fires its own kind of shell
// on its own interval while the finger is down, blinks in its last second and leaves. Two mounts, left and
// right; successive weapons alternate between them and a new one replaces the one on its mount.
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "core/config/weapon_config.h"
#include "core/published.h"
#include "core/signal.h"

namespace vx {

class Player;

struct WeaponTypeModel {
    WeaponType type = WeaponType::None;
    std::string model;  // the weapon's template
};

class AbstractWeapon;

struct WeaponPosTypeStruct {
    WeaponPosType posType = WeaponPosType::Left;
    eng::SceneObject* leftPos = nullptr;  // this side's mount point
    AbstractWeapon* curWeaponModel = nullptr;
};

class WeaponSys final : public Published<WeaponSys> {
public:
    WeaponPosTypeStruct leftPosSt{WeaponPosType::Left}, rightPosSt{WeaponPosType::Right};
    WeaponPosTypeStruct* curPosTypeSt = nullptr;
    std::vector<WeaponTypeModel> listWeapons;
    const WeaponConfig* _weaponConfig = nullptr;
    BuffShowType _showType = BuffShowType::Normal;

    // Mounts a new weapon of `type` on the next side; `showType` tells which (Normal: none mounted).
    AbstractWeapon* GenerateWeaponByType(WeaponType type, BuffShowType& showType);
    void DestoryWeaponModel();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Subscription clearSub_;
};

// The slide-in from below the craft and the blink of the last second.
class WeaponFadeMove final : public eng::Behaviour {
public:
    static constexpr float kSlideSeconds = 1;
    eng::Vec3 startPos;   // world, where the slide-in begins
    eng::Vec3 targetPos;  // local, where it ends
    eng::SceneObject* meshRenderer = nullptr;
    WeaponPosType _posType = WeaponPosType::Left;
    float curTime = 0;
    bool isTimeOver = false;

    void WeaponFadeIn();

protected:
    void update() override;

private:
    bool sliding_ = false;
    float slideTime_ = 0;
    eng::Vec3 slideFrom_;
};

class AbstractWeapon : public eng::Behaviour {
public:
    WeaponType weaponType = WeaponType::None;
    WeaponPosType posType = WeaponPosType::Left;
    float lifetime = 2;
    std::string bullet;
    float bulletSpeed = 30;
    float fireInterval = 0.3f;
    double fireCd = 0;
    bool isStartFire = false;
    bool isChangeVelocity = true;
    int volleys = 0;  // fired so far, for the tests and the look's muzzle flash

    virtual void Fire() = 0;
    void Init(const WeaponInfo* info, WeaponPosType pos);
    void ChangeVelocity(bool isChange) { isChangeVelocity = isChange; }

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    virtual int poolSize() const { return 10; }
    // Fetches one shell at `at` flying `dir` x bulletSpeed, turned `turn` degrees about z.
    void shoot(eng::Vec3 at, eng::Vec3 dir, float turn = 0);
    // Before the volley: false while the interval runs; starts the next interval.
    bool ready();

private:
    Subscription velocitySub_;
    eng::SceneObject* shellRoot_ = nullptr;
};

// Power, split and rotating shells from one muzzle.
class WeaponShell final : public AbstractWeapon {
public:
    eng::SceneObject* firePos = nullptr;
    void Fire() override;
};

class WeaponLaser final : public AbstractWeapon {
public:
    eng::SceneObject* firePos = nullptr;
    void Fire() override;

protected:
    int poolSize() const override { return 3; }
};

class WeaponDoubleFire final : public AbstractWeapon {
public:
    eng::SceneObject* leftPos = nullptr;
    eng::SceneObject* rightPos = nullptr;
    void Fire() override;
};

// The weapon templates by type, registered with the battle's other templates.
void registerWeaponTemplates(eng::World& world);
std::vector<WeaponTypeModel> weaponModels();

}  // namespace vx
