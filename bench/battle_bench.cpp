// One fixed step of a crowded battle, everything included: 300 live viruses and 2,000 live bullets of the
// craft on the real field (walls, pools, physics at the battle speed), with the finger down so that the
// viruses' division timers run, the craft fires and bullets hit, flinch and go back to their pool.
// Between timed steps the field is topped up to the same crowd, so every step starts with the full crowd.
// Aim: under 0.5 ms a step on one core.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/enemy.h"
#include "battle/player.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/config/game_tables.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"

namespace {

using namespace vx;

constexpr int kViruses = 300, kBullets = 2000;
constexpr double kStep = 0.02;

struct Crowd {
    std::unique_ptr<GameSession> s = GameSession::forTests(2026);
    EnemyListConfig enemies;
    EnemyPropertyListConfig properties;
    BulletListConfig bullets;
    BattleScene b;
    std::mt19937 rng{7};
    int64_t refilled = 0;  // bullets that hit or ran out, fetched again

    Crowd() {
        fillBattleTemplateLists(enemies, properties, bullets);
        b = buildBattleScene(s->world(), s->tables(), {&enemies, &bullets, &properties});
        SceneManager::Instance().LoadingData(1, true);
        SceneManager::Instance().isPlaying = true;
        b.player->InitData(1);
        b.player->owner().transform().position = {0, -30, 0};  // out of the viruses' reach
        eng::InputEvent down;
        down.type = eng::InputEvent::Type::PointerDown;
        down.pointer = 1;
        down.x = 360;
        down.y = 1270;
        s->frame(kStep, {down});
        topUp();
    }
    float uni(float a, float c) { return std::uniform_real_distribution<float>(a, c)(rng); }
    int live(eng::SceneObject* root) const {
        int n = 0;
        for (const auto& c : root->children()) n += c->activeInHierarchy();
        return n;
    }
    void topUp() {
        const EnemyInfo& row = *s->tables().enemies.GetInfo(5);  // divides: its timer runs
        for (int n = live(b.virusRoot); n < kViruses; ++n) {
            Enemy* e = b.spawner->makeEnemy("EnemyA", {uni(-8, 8), uni(-16, 12), 0});
            e->InitData(row, 0, nullptr, uni(-6, 6), 1000000000, 10);
            e->divisionNum = 0;  // the timer runs, the crowd stays the same size
        }
        const int have = live(b.bulletRoot);
        refilled += kBullets - have;
        for (int n = have; n < kBullets; ++n) {
            eng::SceneObject* o =
                ObjectPool::Instance().FetchObject("Bullet1", {uni(-8, 8), uni(-18, 14), 0}, {});
            if (o->parent() != b.bulletRoot) o->setParent(b.bulletRoot);
            o->setWorldPosition({uni(-8, 8), uni(-18, 14), 0});
            o->get<eng::Rigidbody>()->setVelocity({0, 30, 0});
            o->get<Bullet>()->targetPos = o->worldPosition();
        }
    }
};

void BattleStep(benchmark::State& state) {
    Crowd c;
    for (auto _ : state) {
        c.s->frame(kStep);
        state.PauseTiming();
        c.topUp();
        state.ResumeTiming();
    }
    state.counters["refetched"] =
        benchmark::Counter(static_cast<double>(c.refilled), benchmark::Counter::kAvgIterations);
    state.counters["viruses"] = c.live(c.b.virusRoot);
    state.counters["bullets"] = c.live(c.b.bulletRoot);
}
BENCHMARK(BattleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
