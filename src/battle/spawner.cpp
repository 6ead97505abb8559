#include "battle/spawner.h"

#include "battle/battle_types.h"
#include "battle/enemy_boss.h"
#include "battle/luck_box.h"
#include "battle/scene_manager.h"
#include "core/battle_notices.h"
#include "core/game_session.h"
#include "core/object_pool.h"
#include "engine/physics/physics_driver.h"

namespace vx {

void Spawner::awake() { Published<Spawner>::awake(); }

void Spawner::onEnable() { setBattleSpeed(false); }

// At 0.05 the field needs twenty seconds for one second of physics. onEnable passes false, so the
// spawner starts slow until a finger is reported down.
void Spawner::setBattleSpeed(bool fingerDown) {
    velocityPercent = fingerDown ? 1.f : kSlowMotion;
    if (physics) physics->setTimeScale(velocityPercent);
}

const StageInfo* Spawner::stage() const { return _configStage ? _configStage->GetInfo(curLevel_) : nullptr; }

void Spawner::InitData() {
    // A routine left over from the previous stage would pop enemies out of the new queue, so it is
    // stopped before anything is refilled.
    StopRelease();
    const int level = SceneManager::Instance().CurLevel();
    const int count = _configStage ? _configStage->GetStageCount() : 0;
    // Past the last stage, one of the hundred before the last (never the last itself), kept all stage.
    curLevel_ = count >= level ? level : random().range(count - 100, count);
    const StageInfo* s = stage();
    if (!s) {
        Debugger::LogError("curLevel " + std::to_string(curLevel_) + " is not in the stage table");
        enemyGroups.clear();
        luckBoxNums.clear();
        curLevelTotalWave = 0;
        enemyTotalNum_ = 0;
        curWave = 0;
        return;
    }
    enemyGroups = s->enemyGroups;
    curLevelTotalWave = s->wave;
    luckBoxNums = s->luckBoxNums;
    enemyTotalNum_ = 0;
    // An enemy adds 1 << divisionNum to the total: 1 for a divisionNum of 0, 4 for 2. Ids that the
    // enemy table does not know add nothing, just as InitEnemyWaveQueue leaves them out of the
    // queue.
    for (const ListStruct& w : enemyGroups)
        for (int32_t id : w.list)
            if (const EnemyInfo* e = _configEnemy ? _configEnemy->GetInfo(id) : nullptr)
                enemyTotalNum_ += 1 << e->divisionNum;
    curEnemyWaveQueue.clear();
    curWave = 0;
    isWarning_BossWave = false;
    luckBoxesDropped_ = 0;
    // Has to come before InitEnemyWaveQueue, which draws the carriers from the box number set
    // here.
    resetWaveLuckBox();
    Debugger::Log("curLevel " + std::to_string(curLevel_));
    InitEnemyWaveQueue();
    release_ = startRoutine(FireUp(false));
}

void Spawner::StopRelease() {
    if (release_) stopRoutine(release_);
    release_ = 0;
}

void Spawner::resetWaveLuckBox() {
    const size_t w = static_cast<size_t>(curWave);
    curWaveLuckBoxNum = w < luckBoxNums.size() ? luckBoxNums[w] : 0;
    curEmergeLuckBoxNum = 0;
}

void Spawner::InitEnemyWaveQueue() {
    const size_t w = static_cast<size_t>(curWave);
    if (w < enemyGroups.size())
        for (int32_t id : enemyGroups[w].list)
            if (const EnemyInfo* e = _configEnemy ? _configEnemy->GetInfo(id) : nullptr)
                curEnemyWaveQueue.push_back(e);
    curLucyBoxEnemyIndex = HashSetRandom(static_cast<int>(curEnemyWaveQueue.size()), curWaveLuckBoxNum);
}

// Returns rmNum different indices below total. Asking for more than there are gives an empty set,
// and asking for exactly total takes them all without drawing. Otherwise the set swallows repeats
// and the draw goes on: for 5 and 2, the draws 3, 3, 1 give {1, 3}.
std::set<int> Spawner::HashSetRandom(int total, int rmNum) {
    std::set<int> out;
    if (total < rmNum) return out;
    if (total == rmNum) {
        for (int i = 0; i < total; ++i) out.insert(i);
        return out;
    }
    while (static_cast<int>(out.size()) < rmNum) out.insert(random().range(0, total));
    return out;
}

eng::Routine Spawner::FireUp(bool bossWarningFirst) {
    if (bossWarningFirst) {
        co_await ShowBossWaveEffect();
        releaseBoss();
    }
    co_await Fire();
}

eng::Routine Spawner::ShowBossWaveEffect() {
    BattleNotices& n = BattleNotices::Instance();
    SetWarningBossWaveState(true);
    n.sound("Warning");
    n.bossWarning(true);
    co_await eng::seconds(3);
    SetWarningBossWaveState(false);
    n.bossWarning(false);
}

eng::Routine Spawner::Fire() {
    const size_t w = static_cast<size_t>(curWave);
    const std::vector<int32_t> ids = w < enemyGroups.size() ? enemyGroups[w].list : std::vector<int32_t>{};
    if (ids.empty()) {
        curWave += 1;
        co_return;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        // In battle time: with the finger up the waves come as slowly as everything else, instead of
        // crowding the top of the field before the player has touched.
        co_await battleSeconds(ChickOutBossWave() ? random().range(0.4f, 0.6f) : random().range(0.3f, 0.8f));
        if (curEnemyWaveQueue.empty()) break;
        const EnemyInfo* info = curEnemyWaveQueue.front();
        curEnemyWaveQueue.pop_front();
        const eng::Vec3 at = virusSpawnerPos ? virusSpawnerPos->worldPosition() : eng::Vec3{};
        _Spawner(at, randomTemplate(), *info,
                 std::make_shared<Enemy::EnemyIndex>(Enemy::EnemyIndex{curWave, static_cast<int>(i)}));
    }
    curWave += 1;
}

eng::Routine Spawner::battleSeconds(float seconds) {
    for (float left = seconds; left > 0;) {
        co_await eng::nextFrame();
        left -= time().deltaTime() * velocityPercent;
    }
}

std::string Spawner::randomTemplate() {
    if (!_enemyListConfig || _enemyListConfig->modeList.empty()) return {};
    const auto& l = _enemyListConfig->modeList;
    return l[static_cast<size_t>(random().range(0, static_cast<int>(l.size())))];
}

Enemy* Spawner::makeEnemy(const std::string& templateName, eng::Vec3 pos) {
    eng::SceneObject* o = ObjectPool::Instance().FetchObject(templateName, pos, {});
    Enemy* e = o ? o->get<Enemy>() : nullptr;
    if (!e) {
        Debugger::LogError("\"" + templateName + "\" is no enemy template");
        if (o) o->destroy();
        return nullptr;
    }
    if (virusRootPos && o->parent() != virusRootPos) o->setParent(virusRootPos);
    o->setWorldPosition(pos);
    // Counted only once the Enemy component is found, so a bad template name cannot hold up the
    // next wave or the end of the stage.
    SceneManager::Instance().AddEnemyNum(1);
    return e;
}

void Spawner::_Spawner(eng::Vec3 pos, const std::string& templateName, const EnemyInfo& info,
                       std::shared_ptr<Enemy::EnemyIndex> index) {
    x += 2;
    if (x > 6) x = -6;
    if (Enemy* e = makeEnemy(templateName, pos + eng::Vec3{x, 0, 0})) {
        e->InitData(info, curWave, std::move(index), x, 0, 10);
        e->EnterFromAbove();
    }
}

void Spawner::UpdateFireNextWaveEnemy() {
    if (isWarning_BossWave || !curEnemyWaveQueue.empty()) return;
    const StageInfo* s = stage();
    if (!s || curWave < 1) return;
    // Fire has already moved curWave on, so the wave just released is curWave - 1. After the first
    // wave, entry 0 applies: with a value of 3 the next wave starts at three or fewer live
    // enemies.
    const size_t w = static_cast<size_t>(curWave - 1);
    if (w < s->enterNextWaveNums.size() && s->enterNextWaveNums[w] >= SceneManager::Instance().CurEnemyNum())
        EnterNextWave();
}

void Spawner::EnterNextWave() {
    if (curWave >= static_cast<int>(enemyGroups.size())) return;
    resetWaveLuckBox();
    InitEnemyWaveQueue();
    release_ = startRoutine(FireUp(ChickOutBossWave()));
}

bool Spawner::ChickOutBossWave() const {
    const StageInfo* s = stage();
    // bossWave is compared with the zero-based curWave, so 3 means the list at index 3; 0 stands
    // for a stage without a boss wave.
    return s && s->bossWave != 0 && s->bossWave == curWave;
}

void Spawner::releaseBoss() {
    if (curBoss) return;
    eng::SceneObject* o = world().instantiate(bossTemplate, virusRootPos);
    EnemyBoss* b = o ? o->get<EnemyBoss>() : nullptr;
    if (!b) {
        Debugger::LogError("\"" + bossTemplate + "\" is no boss template");
        if (o) o->destroy();
        return;
    }
    o->setWorldPosition({0, 8.5f, 0});
    b->_configEnemy = _configEnemy;
    b->enemy = randomTemplate();
    // Uses the player's level and not curLevel_, so the boss keeps growing when the stage itself
    // is drawn from earlier ones: level 12 gives 18000.
    b->curHP = b->totalHp = BossHp(SceneManager::Instance().CurLevel());
    curBoss = b;
}

bool Spawner::CheckIsDone() const {
    if (curBoss) return false;
    return curLevelTotalWave - curWave <= 0 && SceneManager::Instance().CurEnemyNum() <= 0;
}

void Spawner::GenerateLuckBox(eng::Vec3 at, const Enemy::EnemyIndex& index) {
    if (curEmergeLuckBoxNum <= curWaveLuckBoxNum && curWaveLuckBoxNum >= 1 && index.waveindex == curWave &&
        curLucyBoxEnemyIndex.count(index.index)) {
        curEmergeLuckBoxNum += 1;
        ++luckBoxesDropped_;
        eng::SceneObject* o = ObjectPool::Instance().FetchObject(luckBox, at, {});
        if (!o) return;
        if (luckBoxRoot && o->parent() != luckBoxRoot) {
            o->setParent(luckBoxRoot);
            o->setWorldPosition(at);
        }
    }
}

std::vector<Enemy*> Spawner::liveEnemies() const {
    std::vector<Enemy*> out;
    if (!virusRootPos) return out;
    for (const auto& c : virusRootPos->children())
        if (c->activeInHierarchy() && !c->destroyed())
            if (auto* e = c->get<Enemy>()) out.push_back(e);
    return out;
}

}  // namespace vx
