#pragma once
// A headless battle for the scene tests: the shipped tables (or a stage table given as text), the field
// built as the game builds it, and the finger as pointer events.
#include <memory>
#include <string>

#include "battle/battle_scene.h"
#include "battle/enemy.h"
#include "battle/player.h"
#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/config/game_tables.h"
#include "core/game_session.h"
#include "engine/physics/physics_driver.h"
#include "support/scene_helpers.h"

namespace vx::test {

struct Battle {
    std::unique_ptr<GameSession> s;
    EnemyListConfig enemies;
    EnemyPropertyListConfig properties;
    BulletListConfig bullets;
    BattleScene b;

    static constexpr float kStep = 1.f / 50;

    explicit Battle(uint64_t seed = 1, const std::string& stagesCsv = "") : s(GameSession::forTests(seed)) {
        if (!stagesCsv.empty()) {
            TableData t;
            EXPECT_FALSE(ParseTableText(stagesCsv, "stages.csv", t));
            EXPECT_FALSE(s->tables().stages.resetData(t));
        }
        fillBattleTemplateLists(enemies, properties, bullets);
        b = buildBattleScene(s->world(), s->tables(), {&enemies, &bullets, &properties});
        SceneManager::Instance().LoadingData(1, true);
    }
    // Where the craft's start point is on the screen.
    static eng::Vec2 craftOnScreen() {
        const float k = vx::BattleField::unitsPerPixel;
        return {
            vx::BattleField::screenW / 2,
            vx::BattleField::screenH / 2 - (vx::BattleField::craftStart.y - vx::BattleField::centreY) / k};
    }
    void press(eng::Vec2 at = craftOnScreen()) {
        s->frame(kStep, {pointer(eng::InputEvent::Type::PointerDown, at)});
    }
    void move(eng::Vec2 at) { s->frame(kStep, {pointer(eng::InputEvent::Type::PointerMove, at)}); }
    void lift(eng::Vec2 at = craftOnScreen()) {
        s->frame(kStep, {pointer(eng::InputEvent::Type::PointerUp, at)});
    }
    void run(double seconds) { s->advance(seconds, kStep); }
    // A battle without a stage: playing, the craft set up, no release.
    void playWithoutStage() {
        SceneManager::Instance().isPlaying = true;
        b.player->InitData(1);
    }
    // One virus of row `id` at world `at` with `hp` points, drifting straight (no pattern).
    Enemy* place(int id, eng::Vec3 at, int64_t hp = 1000000) {
        Enemy* e = b.spawner->makeEnemy("EnemyA", at);
        e->InitData(*s->tables().enemies.GetInfo(id), 0, nullptr, 0, hp, 10);
        e->_moveWay = Enemy::MoveWay::None;
        return e;
    }
};

}  // namespace vx::test
