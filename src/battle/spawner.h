#pragma once
// Turns the stage of the current battle level into enemies: fills a queue with the ids of one wave,
// releases them one by one from the spawn point, starts the next wave when the live count falls to the
// wave's threshold, announces a boss wave, chooses the luck-box carriers and tells when the stage is
// cleared. It also owns the battle speed factor: 1 while the finger is down, 0.05 while it is lifted.
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/enemy.h"
#include "battle/template_lists.h"
#include "core/config/stage_config.h"
#include "core/published.h"

namespace eng {
class PhysicsDriver;
}

namespace vx {

class EnemyBoss;

class Spawner final : public Published<Spawner> {
public:
    static constexpr float kSlowMotion = 0.05f;

    // Scene references.
    eng::SceneObject* virusRootPos = nullptr;
    eng::SceneObject* virusSpawnerPos = nullptr;
    eng::PhysicsDriver* physics = nullptr;  // runs at the battle speed
    std::string hitEffect, powerHitEffect, laserShellHitEffect, splitShellHitEffect, rotateShellHitEffect,
        doubleFireHitEffect;
    std::vector<std::string> brokenEffects;
    // Tables and template lists.
    const StageConfig* _configStage = nullptr;
    const EnemyConfig* _configEnemy = nullptr;
    EnemyListConfig* _enemyListConfig = nullptr;
    const EnemyPropertyListConfig* _enemyPropertyListConfig = nullptr;
    eng::SceneObject* luckBoxRoot = nullptr;
    std::string luckBox = "LuckBox";
    std::string bossTemplate = "EnemyBoss";

    // Working state.
    float velocityPercent = kSlowMotion;
    int curWave = 0;
    int curLevelTotalWave = 0;
    std::vector<ListStruct> enemyGroups;
    std::vector<int32_t> luckBoxNums;
    std::deque<const EnemyInfo*> curEnemyWaveQueue;
    int curWaveLuckBoxNum = 0;
    int curEmergeLuckBoxNum = 0;
    std::set<int> curLucyBoxEnemyIndex;
    bool isWarning_BossWave = false;
    float x = -4.5f;

    // The stage id chosen at the stage's start (kept for the whole stage).
    int curLevel() const { return curLevel_; }
    int EnemyTotalNum() const { return enemyTotalNum_; }

    void InitData();
    void UpdateFireNextWaveEnemy();
    bool CheckIsDone() const;
    // Drops a luck box there when this enemy carries one.
    void GenerateLuckBox(eng::Vec3 at, const Enemy::EnemyIndex& index);
    int luckBoxesDropped() const { return luckBoxesDropped_; }
    bool ChickOutBossWave() const;
    // The boss of the boss wave while it lives: the stage is not over before it dies.
    EnemyBoss* curBoss = nullptr;
    // Hit points of the boss at a battle level.
    static int64_t BossHp(int level) { return int64_t{1500} * (level < 1 ? 1 : level); }
    void SetWarningBossWaveState(bool flag) { isWarning_BossWave = flag; }
    std::set<int> HashSetRandom(int total, int rmNum);
    // Sets the battle speed: the factor, and the physics of the field with it.
    void setBattleSpeed(bool fingerDown);
    // Stops releasing (the battle ended or restarts).
    void StopRelease();

    // Makes one enemy from `templateName` at `pos` under the virus root (counted live at once).
    Enemy* makeEnemy(const std::string& templateName, eng::Vec3 pos);
    // A template drawn uniformly from the enemy list (empty when the list is).
    std::string randomTemplate();
    // Every live enemy under the virus root, for the clear screen and the tests.
    std::vector<Enemy*> liveEnemies() const;

protected:
    void awake() override;
    void onEnable() override;

private:
    void InitEnemyWaveQueue();
    void EnterNextWave();
    void resetWaveLuckBox();
    eng::Routine FireUp(bool bossWarningFirst);
    eng::Routine Fire();
    // A wait in battle time: slowed with everything else while the finger is up.
    eng::Routine battleSeconds(float seconds);
    eng::Routine ShowBossWaveEffect();
    void _Spawner(eng::Vec3 pos, const std::string& templateName, const EnemyInfo& info,
                  std::shared_ptr<Enemy::EnemyIndex> index);
    const StageInfo* stage() const;

    int curLevel_ = 1;
    int enemyTotalNum_ = 0;
    int luckBoxesDropped_ = 0;
    eng::RoutineId release_ = 0;
    void releaseBoss();
};

}  // namespace vx
