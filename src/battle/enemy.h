#pragma once
// The virus: drifts down the field, flinches when hit, divides on a timer while the player fires, ends the
// run when it reaches the craft, and bursts when its hit points run out. Enemies come from the object pool
// and go back to it; a parked one costs nothing per frame.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/config/enemy_config.h"
#include "core/signal.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace vx {

class Spawner;
class Player;
class EnemyProperty;
class BattleNotices;
class ObjectPool;

class Enemy final : public eng::Behaviour {
public:
    enum class HpType : int { None = 0, Yellow = 1, Green = 2, BlueGreen = 3, Blue = 4, Purple = 5, Red = 6 };
    enum class State : int { BingHit = 0, Normal = 1, Division = 2 };
    enum class PropertyType : int { None = 0, KnightShield = 1 };
    enum class MoveWay : int { None = 0, Puppet = 1, Reverse = 2, CrossWise = 3 };
    // Wave and place in the wave; the two halves of a division share their origin's record.
    struct EnemyIndex {
        int waveindex = 0;
        int index = 0;
    };

    // A Reverse turn keeps the drift's direction but holds the speed at the row's speed times this (the
    // unbounded growth would carry a virus across the field, through the craft and the walls, in a step).
    static constexpr float kMaxReverseSpeedFactor = 2.f;

    // Hit points by tier at battle level `level` (a tier outside 0..6 gets 20), and the tier's size.
    static int64_t RollHp(int hpType, int level, eng::Random& random);
    static float RollSize(int hpType, eng::Random& random);

    // Released from above: hpNum 0 asks for the tier's hit points, divisionScale 10 for the tier's size.
    void InitData(const EnemyInfo& info, int curWaveFlag, std::shared_ptr<EnemyIndex> idx, float offset,
                  int64_t hpNum, float divisionScale);
    // Thrown out in direction `speedVec` (children of a spurt): fast at first, slowing to the row's speed.
    void PropertyInitData(const EnemyInfo& info, int curWaveFlag, std::shared_ptr<EnemyIndex> idx,
                          eng::Vec3 speedVec, int64_t hpNum);

    // Lifted out of sight above the field's top, it comes in faster than its own drift until it has
    // passed under the HUD's top band (the spawner's viruses start so).
    void EnterFromAbove();
    static constexpr float kEntrySpeed = 3.f;  // added to the drift while coming in, at full battle speed

    void UpdateHp(int64_t damage);
    void ShieldHpUpdate(int64_t damage);
    void UpdateEnemyVelocity(bool isStartFire);
    // Gone at once, without reward, count change or notice (the screen is cleared).
    void DestorySelf();
    int64_t CalculRemainingNum() const { return int64_t{1} << divisionNum; }
    // The big mouth's spurt: swell, throw out one child per id in a downward fan, recoil.
    void SpurtEnemy(std::vector<int32_t> ids);
    // A bullet of any kind hit the virus (the bullet's object); the kind decides the damage.
    void HitByBullet(eng::SceneObject& bulletObj);

    // The label shows the hit points as they are (healing changes them between hits).
    void UpdateMeshText() { hpTextOf_ = INT64_MIN; }

    Signal<> OnHideShieldEvent;
    Signal<> OnBrokenBehaviorEvent;

    // State (see the game's rules for each).
    int64_t curHP = 10;
    HpType hpType = HpType::None;
    int baseNum = 500;
    float divisiontimeer = 13;
    float divisionCD = 0;
    bool isDivisionTimer = false;
    bool isStopDivision = false;
    int divisionNum = 1;
    float moveSpeed = 1;
    std::vector<int32_t> skillId;
    std::vector<EnemyProperty*> propertyList;
    PropertyType propertyType = PropertyType::None;
    int64_t shieldHp = 0;
    int waveFlag = 1;
    std::shared_ptr<EnemyIndex> index;
    State _state = State::Normal;
    MoveWay _moveWay = MoveWay::None;
    eng::Vec3 enemyCommonVelocity;
    float rotateSpeed = 0;
    bool isDoneInit = false;
    bool isBroken = false;
    bool isBingHit = false;
    float bingHitTimer = 0;
    eng::Vec3 _effectPos;
    float hitSize = 0;
    float angle = 225;
    // The label: curHP in short form, made when read (hits come by the hundred a step).
    const std::string& hpText();
    eng::SceneObject* outerRingMode = nullptr;

    // The body's velocity at full battle speed (the field's physics runs at the battle speed).
    void applyVelocity(eng::Vec3 v);
    eng::Vec3 bodyVelocity() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    void start(const EnemyInfo& info, int curWaveFlag, std::shared_ptr<EnemyIndex> idx, int64_t hpNum);
    void startDrift();
    void createProperties();
    void removeProperties();
    void driftStep(float dt);
    void turnReverse();
    void StartBingHitBehavior(const std::string& effect);
    void StartDivision();
    void BrokenBehavior();
    void DivideEnemy(const std::vector<int32_t>& ids);
    eng::Routine spurt(std::vector<int32_t> ids);

    std::string hpText_;
    int64_t hpTextOf_ = INT64_MIN;
    Spawner* spawner_ = nullptr;  // found when enabled: read every frame
    Player* player_ = nullptr;
    // The session's notices and pool, found when enabled: a hit reaches both, hundreds of times a second.
    BattleNotices* notices_ = nullptr;
    ObjectPool* pool_ = nullptr;
    eng::Rigidbody* _rigidbody = nullptr;
    eng::BoxCollider* _box = nullptr;
    Subscription velocitySub_, clearSub_;
    float driftTimer_ = 0;
    int driftPhase_ = 0;
    bool entering_ = false;  // coming in from above the field
    float decaySpeed_ = 0;   // the thrown start's speed while it slows (0: none)
    int decayDelay_ = 0;     // frames before the decay begins
};

}  // namespace vx
