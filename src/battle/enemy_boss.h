#pragma once
// The boss that ends a boss wave: large, slow, releasing a virus on its timer; its hit points have their
// own bar; its death passes the level whatever else is alive.
#include <cstdint>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace vx {

class EnemyConfig;

class EnemyBoss final : public eng::Behaviour {
public:
    std::string enemy = "EnemyA";  // the template of the viruses it releases
    float delay = 3;               // seconds of battle time between two releases
    std::vector<eng::SceneObject*> spawnPos;
    bool spawning = true;
    int64_t curHP = 10;
    int64_t totalHp = 10;  // the bar's full length
    bool isBroken = false;
    const EnemyConfig* _configEnemy = nullptr;
    int released = 0;

    void Damage(int64_t damage);
    // A shot of the craft or of a wing weapon reached the boss: it deals what it deals a virus.
    void HitByBullet(eng::SceneObject& bullet);
    const std::string& hpText();
    float hpShare() const {
        return totalHp > 0 ? static_cast<float>(curHP) / static_cast<float>(totalHp) : 0;
    }
    // Gone without passing the level (the screen is cleared).
    void DestorySelf();

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    void release();
    float releaseTimer_ = 0;
    float sway_ = 0;
    std::string hpText_;
    int64_t hpTextOf_ = -1;
    Subscription clearSub_;
};

void registerBossTemplate(eng::World& world);

}  // namespace vx
