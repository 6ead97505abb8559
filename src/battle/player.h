#pragma once
// The player's craft: follows the finger, fires volleys while it is down, switches the battle between full
// speed and slow motion, carries the battle buffs, the invincibility after a revive and the fly-out.
#include <cstdint>
#include <functional>
#include <string>

#include "battle/battle_types.h"
#include "core/config/plane_merge_config.h"
#include "core/config/weapon_config.h"
#include "core/published.h"
#include "core/signal.h"

namespace vx {

class BulletListConfig;
class WeaponSys;

// The battle half of the skin: the plane model under the craft and the bullet of each plane level.
class SkinSys final : public eng::Behaviour {
public:
    eng::SceneObject* planePos = nullptr;
    eng::SceneObject* planeModel = nullptr;
    float scleSize = 1;
    const PlaneMergeConfig* _planeMergeConfig = nullptr;
    BulletListConfig* _bulletListConfig = nullptr;

    void SetPlaneMode(int level);
    // The bullet template of a plane level (empty, logged, when the list lacks it).
    std::string BulletOfLevel(int level);
};

class Player final : public Published<Player> {
public:
    // References set in the scene.
    std::string bullet;
    eng::Vec3 startTrans = BattleField::craftStart;
    eng::SceneObject* flyMode = nullptr;
    eng::SceneObject* fireOrgPos = nullptr;
    eng::SceneObject* bulletRoot = nullptr;
    const PlaneMergeConfig* planes = nullptr;
    WeaponSys* weaponSys = nullptr;

    int64_t firePower = 1;
    int groupbulletLevel = 1;
    int MaxBulletLevel = 300;
    float bulletSpeed = 30;
    float fireInterval = 0.3f;
    double fireCd = 0;
    float startSpacing = 0;  // the volley leaves the muzzle together and fans out to endSpacing
    float endSpacing = 0.35f;
    float speed = 10;
    float targetPosY = 12;
    float moveSpeed = 30;
    bool isInvincible = false;
    float invincibleTimer = 0;
    float invincibleShown = 0;  // seconds the invincibility has been on screen, for its blink
    bool isAddFirePower = false;
    float addFirePowertimer = 0;
    bool isAddShootSpeed = false;
    float addShootSpeedTimer = 0;
    bool isLeftWeaponBuff = false;
    float leftWeaponBuffTimer = 0;
    bool isRightWeaponBuff = false;
    float rightWeaponBuffTimer = 0;
    BuffType curType = BuffType::None;
    bool fire = false, fire_down = false, fire_up = false, fire_prev = false;
    bool started = false;
    eng::Vec3 start, end;
    eng::Vec3 _vec3Offset;
    int planeLevel = 1;

    Signal<bool> OnUpdateVelocityEvent;
    Signal<> ClearScreenEvent;

    // Look, bullet and firepower from the plane level; back to the start point.
    void InitData(int level);
    int64_t GetFirePower() const { return firePower; }
    bool InvincibleState() const { return isInvincible; }
    void ReVive() { StartInvincibleState(); }
    void StartInvincibleState();
    void PassLevelAction(std::function<void()> cb);
    void ClearScreen();
    void StartAddFirePower();
    void StartAddShootSpeed();
    // Mounts a wing weapon of `type` and starts its side's timer; `showType` tells the side (Normal: none).
    void GetWeaponBuff(WeaponType type, BuffShowType& showType);
    void StartLeftWeaponBuff(float seconds);
    void StartRightWeaponBuffTimer(float seconds);
    bool GetWeaponBuffTime(WeaponPosType type) const;
    // The remaining share 0..1 of a buff, for its icon: a weapon's side timer against its row's buffCD, the
    // power buffs against 5 s (they last 6, so their icon stays full for the first second).
    float GetBuffTimer(int type, bool isWeapon_Left) const;
    // One volley: bullets by group level, from the muzzle.
    void FireGroup(int level);

    // Bullets of a volley at group level n (capped at MaxBulletLevel), with the chance of one more.
    static int VolleySize(int n, int maxLevel, eng::Random& random);
    // Where bullet i of c starts and where it settles, relative to the muzzle.
    static float StartOffset(int i, int c, float s);
    static float SettleOffset(int i, int c, float s, float e);

protected:
    void update() override;
    void fixedUpdate() override;

private:
    void drag(bool pressedNow);
    void countBuffs(float dt);
    void endFirePower();
    void endShootSpeed();
    eng::Routine flyOut(std::function<void()> cb);
    const PlaneMergeInfo* planeRow() const;
};

}  // namespace vx
