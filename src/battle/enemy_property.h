#pragma once
// The special properties an enemy row can give a virus (skill id k is entry k - 1 of the property list):
// a big mouth that spits out small viruses, a knight shield raised once when the virus is weakened,
// health regained over time, and revenge: more viruses thrown out when the carrier dies. Each is a child
// object of its carrier, made when the carrier starts and removed when it goes.
#include <cstdint>
#include <vector>

#include "core/signal.h"
#include "engine/scene/scene_object.h"

namespace vx {

class Enemy;
class EnemyConfig;
class EnemyListConfig;

enum class EnemyPropertyType : int {
    None = 0,
    BigMouth = 1,
    KnightShield = 2,
    HealthGained = 3,
    DeathRevenge = 4
};

class EnemyProperty : public eng::Behaviour {
public:
    EnemyPropertyType propertyType = EnemyPropertyType::None;
    Enemy* _enemy = nullptr;
    EnemyListConfig* _enemyListConfig = nullptr;
    const EnemyConfig* _enemyConfig = nullptr;

    virtual void InitData(Enemy* enemy, EnemyListConfig* list, const EnemyConfig* table);
    void DestroySelf();

protected:
    // The properties' clocks run at full battle speed only: nothing happens while the finger is lifted.
    static float firingTime(float dt);
};

class EnemyBigMouth final : public EnemyProperty {
public:
    float firstTime = 1;
    float cdTime = 2;
    std::vector<int32_t> enemyNumList;
    float curTime = 0;

protected:
    void onEnable() override;
    void update() override;
};

class EnemyKnightShield final : public EnemyProperty {
public:
    eng::SceneObject* shieldGo = nullptr;
    float conditionPercent = 0.5f;
    float shieldPercent = 0.3f;
    bool isUsed = false;
    int64_t totalHp = 0;

    void HideShield();

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    Subscription hideSub_;
};

class EnemyHealthGained final : public EnemyProperty {
public:
    float cdTime = 2;
    float healthPercent = 0.05f;
    float curTime = 0;
    int64_t totalHp = 0;
    eng::SceneObject* glowGo = nullptr;  // shown for a moment after each heal

protected:
    void onEnable() override;
    void update() override;
};

class EnemyDeathRevenge final : public EnemyProperty {
public:
    std::vector<int32_t> enemyNumList;
    int x = 0;  // degrees: the first child's direction

    void Revenge();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Subscription brokenSub_;
};

// The property templates in skill-id order (1 big mouth .. 4 death revenge), and their registration.
void registerPropertyTemplates(eng::World& world);
std::vector<std::string> propertyTemplateNames();

}  // namespace vx
