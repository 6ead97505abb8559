#pragma once
// A crowded battle on the real field: 300 live viruses and 2,000 live bullets of the craft (walls, pools,
// physics at the battle speed), the finger down so that the viruses' division timers run, the craft fires
// and bullets hit, flinch and go back to their pool. topUp() brings the field back to the same crowd, so
// every step starts with it. With the extras a quarter of the viruses carry a special property (big mouth,
// knight shield, healing, revenge), the bullets are of every kind (plain, power, split and its children,
// rotating, double fire, and the lasers of a wing weapon) and both wing weapons fire. The step benchmark
// and the browser's frame figure both fly it.
#include <random>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/enemy.h"
#include "battle/luck_box.h"
#include "battle/player.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "battle/weapons.h"
#include "core/config/game_tables.h"
#include "core/game_session.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"

namespace vx::bench {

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

    bool extras = false;

    explicit Crowd(bool withExtras = false) : extras(withExtras) {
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
        if (extras) {
            LuckBox::GiveBuff(b.player, BuffType::Laser);
            LuckBox::GiveBuff(b.player, BuffType::PowerShell);
            for (WeaponPosTypeStruct* m : {&b.weapons->leftPosSt, &b.weapons->rightPosSt})
                m->curWeaponModel->lifetime = 1e9f;  // they fire for the whole run
            b.player->leftWeaponBuffTimer = b.player->rightWeaponBuffTimer = 1e9f;
            for (int i = 0; i < 60; ++i) s->frame(kStep);  // past the slide-in
        }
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
        // The big mouths' children go again, so that every step has the same crowd.
        for (int n = live(b.virusRoot); n > kViruses; --n)
            for (Enemy* e : b.spawner->liveEnemies())
                if (e->propertyList.empty()) {
                    e->DestorySelf();
                    break;
                }
        for (int n = live(b.virusRoot); n < kViruses; ++n) {
            // With the extras every fourth virus carries one of the four properties (rows 19..22).
            const int id = extras && n % 4 == 0 ? 19 + (n / 4) % 4 : 5;
            Enemy* e = b.spawner->makeEnemy("EnemyA", {uni(-8, 8), uni(-16, 12), 0});
            e->InitData(id == 5 ? row : *s->tables().enemies.GetInfo(id), 0, nullptr, uni(-6, 6), 1000000000,
                        10);
            e->divisionNum = 0;  // the timer runs, the crowd stays the same size
        }
        static const char* kMixed[] = {"PowerShellBullet", "SplitShellBullet", "RotateShellBullet",
                                       "DoubleFireBullet", "SplitShellChildBullet"};
        const int have = live(b.bulletRoot);
        refilled += kBullets - have;
        for (int n = have; n < kBullets; ++n) {
            // With the extras a third of the bullets are the wing weapons' kinds.
            const bool weapon = extras && n % 3 == 0;
            const std::string kind = weapon ? kMixed[(n / 3) % 5] : "Bullet1";
            eng::SceneObject* o = ObjectPool::Instance().FetchObject(kind, {uni(-8, 8), uni(-18, 14), 0}, {});
            if (o->parent() != b.bulletRoot) o->setParent(b.bulletRoot);
            o->setWorldPosition({uni(-8, 8), uni(-18, 14), 0});
            o->get<eng::Rigidbody>()->setVelocity({0, 30, 0});
            if (auto* plain = o->get<Bullet>()) plain->targetPos = o->worldPosition();
        }
    }
};

}  // namespace vx::bench
