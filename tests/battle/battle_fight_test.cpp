// The fight as the player meets it: viruses that divide while the finger is held, however late they come;
// the death burst's size; the boss taking each kind of shot as a virus does.
#include <gtest/gtest.h>

#include "battle/bullets.h"
#include "battle/enemy_boss.h"
#include "battle/virus_burst.h"
#include "battle_field.h"
#include "core/battle_notices.h"
#include "core/object_pool.h"

namespace vx {
namespace {

using test::Battle;

TEST(Division, AVirusArrivingDuringAHoldDividesOnItsTimerAsTheOthersDo) {
    struct Case {
        bool fingerDown;
        int after;  // viruses after 5.2 s
    };
    for (const Case c : {Case{true, 2}, Case{false, 1}}) {
        Battle f;
        f.playWithoutStage();
        f.b.player->isInvincible = true;  // nothing ends the run meanwhile
        f.b.player->invincibleTimer = 1e6f;
        if (c.fingerDown) f.press({20, 1054});  // the volley flies up at x 0, past the virus
        f.place(5, {6, 8, 0}, 400);             // a Green splitter: one division after 5 s of firing
        f.run(5.2);
        EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), c.after) << c.fingerDown;
    }
}

TEST(VirusHits, TheDeathBurstIsDrawnAtFourTimesTheVirusScale) {
    Battle f;
    f.playWithoutStage();
    for (int row : {1, 16}) {  // a Yellow and a Red: their sizes differ
        Enemy* e = f.place(row, {0, 0, 0}, 100);
        const float scale = e->owner().transform().scale.x;
        e->UpdateHp(e->curHP);
        VirusBurst* burst = nullptr;
        for (const auto& c : f.b.effectRoot->children())
            if (auto* v = c->get<VirusBurst>(); v && c->activeInHierarchy()) burst = v;
        ASSERT_NE(burst, nullptr) << row;
        EXPECT_FLOAT_EQ(burst->owner().transform().scale.x, 4 * scale) << row;
        f.run(1.0);  // the burst goes back to its pool
    }
}

TEST(Boss, EachKindOfShotDealsWhatItDealsAVirusAndTheLaserAndRotatingShellFlyOn) {
    Battle f;
    f.playWithoutStage();
    f.b.player->firePower = 10;
    std::vector<std::string> sounds;
    auto so = BattleNotices::Instance().sound.subscribe([&](const std::string& s) { sounds.push_back(s); });
    const WeaponConfig& wc = f.s->tables().weapons;
    struct Case {
        const char* tmpl;
        int64_t damage;
        bool kept;
    };
    const Case cases[] = {
        {"Bullet1", 10, false},
        {"PowerShellBullet", 10 * wc.GetInfo(WeaponType::PowerShell)->powerConst, false},
        {"LaserBullet", 10 * wc.GetInfo(WeaponType::Laser)->powerConst, true},
        {"SplitShellBullet", 10 * wc.GetInfo(WeaponType::SplitShell)->powerConst, false},
        {"SplitShellChildBullet", 10 * wc.GetInfo(WeaponType::SplitShell)->childBulletConst, false},
        {"DoubleFireBullet", 10, false},
    };
    eng::SceneObject* o = f.s->world().instantiate("EnemyBoss", f.b.virusRoot);
    auto* boss = o->get<EnemyBoss>();
    for (const Case& c : cases) {
        boss->curHP = 1000000;
        eng::SceneObject* b = ObjectPool::Instance().FetchObject(c.tmpl, {0, -3, 0}, {});
        ASSERT_NE(b, nullptr) << c.tmpl;
        sounds.clear();
        boss->HitByBullet(*b);
        EXPECT_EQ(boss->curHP, 1000000 - c.damage) << c.tmpl;
        EXPECT_EQ(b->activeInHierarchy(), c.kept) << c.tmpl;
        EXPECT_EQ(sounds, std::vector<std::string>{"hit"}) << c.tmpl;
        if (c.kept) b->get<AbstractBullet>()->DestroyImmediate();
    }
    // The rotating shell spends on the boss what it spends on a virus: the points the boss kept.
    boss->curHP = 140;
    auto* r = ObjectPool::Instance().FetchObject("RotateShellBullet", {}, {})->get<RotateShellBullet>();
    r->bulletPower = 100;
    boss->HitByBullet(r->owner());
    EXPECT_EQ(boss->curHP, 40);
    EXPECT_EQ(r->bulletPower, 60);
    EXPECT_TRUE(r->owner().activeInHierarchy());
}

}  // namespace
}  // namespace vx
