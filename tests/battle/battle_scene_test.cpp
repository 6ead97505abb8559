// The battle driven as a player drives it: the finger's speed switch, divisions, the walls, the end of a
// stage, defeat and revive, each bullet kind's damage, and the pooled objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/bullets.h"
#include "battle/enemy_boss.h"
#include "battle/virus_burst.h"
#include "battle_field.h"
#include "core/battle_notices.h"
#include "core/object_pool.h"
#include "core/plane_particles.h"

namespace vx {
namespace {

using test::Battle;

// Reads the stored enemyCommonVelocity, not the body's velocity. The two can differ: a flinch
// stops the body, while the stored value keeps the course to return to.
float speedOf(const Enemy& e) {
    const eng::Vec3 v = e.enemyCommonVelocity;
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The same virus is timed for one second with the finger down and one second with it lifted. At
// the row's 1.2 units a second it falls about 1.2 and then about 0.06; the ratio of the two drops
// must be 5 %.
TEST(BattleSpeed, LiftedFingerSlowsVirusesBulletsAndBuffsToFivePercent) {
    Battle f;
    f.playWithoutStage();
    Enemy* e = f.place(1, {5, 8, 0});
    f.press({700, 1054});  // the craft keeps its place: the volley flies up at x 0
    EXPECT_FLOAT_EQ(f.b.spawner->velocityPercent, 1.f);
    EXPECT_FLOAT_EQ(f.b.physics->timeScale(), 1.f);
    float y0 = e->owner().worldPosition().y;
    f.run(1.0);
    const float fast = y0 - e->owner().worldPosition().y;
    f.b.player->StartAddFirePower();
    f.lift({700, 1054});
    EXPECT_FLOAT_EQ(f.b.spawner->velocityPercent, 0.05f);
    EXPECT_FLOAT_EQ(f.b.physics->timeScale(), 0.05f);
    y0 = e->owner().worldPosition().y;
    // Taken after the lift and later compared exactly: the buff timer creeps on at 5 %, but the
    // division timer has to stand still.
    const float divisionCd = e->divisionCD;
    const float buff = f.b.player->addFirePowertimer;
    f.run(1.0);
    const float slow = y0 - e->owner().worldPosition().y;
    EXPECT_NEAR(fast, 1.2f, 0.1f);  // the row's speed
    EXPECT_NEAR(slow / fast, 0.05f, 0.01f);
    EXPECT_FLOAT_EQ(e->divisionCD, divisionCd);  // division waits for the finger
    EXPECT_NEAR(buff - f.b.player->addFirePowertimer, 0.05f, 0.005f);
    // A bullet in flight slows as well.
    f.press({700, 1054});
    f.run(0.1);
    f.lift({700, 1054});
    std::vector<eng::SceneObject*> shots;
    for (const auto& c : f.b.bulletRoot->children())
        if (c->activeInHierarchy()) shots.push_back(c.get());
    ASSERT_FALSE(shots.empty());
    const float by = shots.front()->worldPosition().y;
    f.run(0.5);
    // Bullets fly at 30 units a second, so half a second at 5 % makes 30 * 0.5 * 0.05 = 0.75
    // units, against 15 at full speed.
    EXPECT_NEAR(shots.front()->worldPosition().y - by, 30 * 0.5f * 0.05f, 0.1f);
}

TEST(Division, HalvesKeepTheDamageAndFlyApartWhileTheFingerIsDown) {
    Battle f;
    f.playWithoutStage();
    Enemy* e = f.place(5, {6, 8, 0}, 400);  // a Green splitter: one division after 5 s of firing
    // 400 - 150 leaves 250 before the split. Each half must then have 250, not 125: a division
    // copies the remaining hit points and does not share them out.
    e->UpdateHp(150);
    f.press({20, 1054});  // the volley flies up at x 0, past the virus
    ASSERT_EQ(SceneManager::Instance().CurEnemyNum(), 1);
    f.run(4.8);
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), 1);
    f.run(0.4);
    ASSERT_EQ(SceneManager::Instance().CurEnemyNum(), 2);
    const auto live = f.b.spawner->liveEnemies();
    ASSERT_EQ(live.size(), 2u);
    for (Enemy* h : live) {
        EXPECT_EQ(h->curHP, 250);
        EXPECT_EQ(h->divisionNum, 0);
        EXPECT_EQ(h->index, e->index);  // one record for the luck box
    }
    const eng::Vec3 a = live[0]->enemyCommonVelocity, b = live[1]->enemyCommonVelocity;
    EXPECT_NEAR(a.x, -b.x, 1e-5);
    EXPECT_NEAR(a.y, -b.y, 1e-5);
    // No more divisions: divisionNum is spent.
    f.run(6);
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), 2);
}

// Four viruses start near the walls, close enough to meet them within 0.6 s. The last two share
// the height 12.2 and differ in direction: the one going down must pass the top wall unturned, the
// one going up must be sent back down.
TEST(FieldWalls, SidesBounceAtRowSpeedTheBottomWrapsTheTopTurnsOnlyRisers) {
    Battle f;
    f.playWithoutStage();
    f.press({20, 1254});
    Enemy* left = f.place(1, {-7.5f, 0, 0});
    left->enemyCommonVelocity = {-3, -0.5f, 0};
    // The field holds the course the virus remembers and applyVelocity hands one to the body, so
    // steering a virus by hand takes both.
    left->applyVelocity(left->enemyCommonVelocity);
    Enemy* low = f.place(1, {3, -18.2f, 0});
    Enemy* falling = f.place(1, {-3, 12.2f, 0});
    Enemy* rising = f.place(1, {0, 12.2f, 0});
    rising->enemyCommonVelocity = {0, 1.2f, 0};
    rising->applyVelocity(rising->enemyCommonVelocity);
    f.run(0.6);
    EXPECT_GT(left->enemyCommonVelocity.x, 0);
    // It came in at sqrt(3 * 3 + 0.5 * 0.5), about 3.04, and leaves at 1.2: the wall turns the
    // virus and also resets its speed to the row's.
    EXPECT_NEAR(speedOf(*left), 1.2f, 1e-4);
    EXPECT_GT(low->owner().worldPosition().y, 11);  // came back at the top
    EXPECT_LT(falling->enemyCommonVelocity.y, 0);
    EXPECT_NEAR(falling->enemyCommonVelocity.x, 0, 1e-5);
    EXPECT_LT(rising->enemyCommonVelocity.y, 0);
    // The sides are checked after each frame of a long run, since a look at the end alone would
    // miss a virus that had slipped out and come back.
    for (int i = 0; i < 60 * 50; ++i) {
        f.s->frame(Battle::kStep);
        for (Enemy* e : f.b.spawner->liveEnemies()) {
            const eng::Vec3 p = e->owner().worldPosition();
            ASSERT_LT(std::abs(p.x), 11.f);
        }
    }
}

TEST(ReverseDrift, SpeedStaysCappedOverAMinute) {
    Battle f;
    f.playWithoutStage();
    f.press({20, 1254});
    Enemy* e = f.place(1, {0, 10, 0});
    e->_moveWay = Enemy::MoveWay::Reverse;
    float most = 0;
    for (int i = 0; i < 60 * 50; ++i) {
        f.s->frame(Battle::kStep);
        // The highest speed seen is kept, not the last one. The lower bound of 1.2 * 1.3 = 1.56
        // below stops the cap check from passing on a virus that was not sped up at all.
        most = std::max(most, speedOf(*e));
    }
    EXPECT_GT(most, 1.2f * 1.3f);  // the turns did speed it up
    EXPECT_LE(most, 1.2f * Enemy::kMaxReverseSpeedFactor + 1e-4f);
}

TEST(StageFlow, WavesFollowTheirThresholdsAndTheLastDeathPassesTheLevel) {
    const std::string stages =
        "index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n"
        "1,S,3,\"1,1;2;1,1,1\",\"0,0,0\",\"1,0,0\",2\n";
    Battle f(1, stages);
    int warnings = 0, passed = 0, flown = 0;
    auto w = BattleNotices::Instance().bossWarning.subscribe([&](bool on) { warnings += on; });
    auto p = BattleNotices::Instance().levelPassed.subscribe([&] { ++passed; });
    auto d = BattleNotices::Instance().flyOutDone.subscribe([&] { ++flown; });
    SceneManager::Instance().StartPlayerGame();
    f.press();  // the waves are released in battle time: at full speed with the finger down
    EXPECT_EQ(f.b.spawner->EnemyTotalNum(), 1 + 1 + 2 + 3);
    f.run(2.0);
    ASSERT_EQ(f.b.spawner->curWave, 1);
    ASSERT_EQ(SceneManager::Instance().CurEnemyNum(), 2);
    auto killAll = [&] {
        for (Enemy* e : f.b.spawner->liveEnemies()) e->UpdateHp(e->curHP);
    };
    f.b.spawner->liveEnemies()[0]->UpdateHp(1000000);
    f.run(1.0);
    EXPECT_EQ(f.b.spawner->curWave, 1);  // one alive: above the threshold 0
    killAll();
    f.run(1.0);
    EXPECT_EQ(f.b.spawner->curWave, 2);
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), 1);
    EXPECT_EQ(f.b.spawner->luckBoxesDropped(), 0);  // killed after their wave was out: no box
    killAll();
    EXPECT_EQ(warnings, 1);
    f.run(2.9);
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), 0);  // the warning holds the boss wave back
    f.run(2.5);
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), 3);
    EXPECT_FALSE(f.b.spawner->CheckIsDone());
    killAll();
    // The boss wave ends with its boss: the stage is not over while it lives, its death passes it.
    EXPECT_EQ(passed, 0);
    EXPECT_FALSE(f.b.spawner->CheckIsDone());
    ASSERT_NE(f.b.spawner->curBoss, nullptr);
    f.b.spawner->curBoss->Damage(f.b.spawner->curBoss->curHP);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(f.s->prefs().getInt(SceneManager::Key_curLevel, 0), 2);
    EXPECT_FALSE(SceneManager::Instance().isPlaying);
    EXPECT_FLOAT_EQ(f.b.control->progress(), 1.f);
    f.run(2.0);
    EXPECT_EQ(flown, 1);
    EXPECT_FLOAT_EQ(f.b.player->owner().transform().position.y, f.b.player->targetPosY);
    EXPECT_GT(f.b.player->targetPosY, BattleField::screenToWorld(0, 0).y + 1.5f);  // off the screen
}

TEST(StageFlow, AVirusKilledBeforeItDividesCountsForAllItsHalves) {
    // One swarm virus (two divisions: four pieces in the count) among eight plain ones: twelve in all.
    const std::string stages =
        "index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n"
        "1,S,1,\"3,1,1,1,1,1,1,1,1\",\"0\",\"0\",0\n";
    Battle f(1, stages);
    int shares = 0;
    auto p = BattleNotices::Instance().progress.subscribe([&](int n) { shares += n; });
    SceneManager::Instance().StartPlayerGame();
    f.press();  // the waves are released in battle time: at full speed with the finger down
    ASSERT_EQ(f.b.spawner->EnemyTotalNum(), 12);
    Enemy* swarm = nullptr;
    for (int i = 0; i < 250 && !swarm; ++i) {
        f.run(Battle::kStep);
        for (Enemy* e : f.b.spawner->liveEnemies())
            if (e->divisionNum == 2) swarm = e;
    }
    ASSERT_NE(swarm, nullptr);
    ASSERT_EQ(shares, 0);
    swarm->UpdateHp(swarm->curHP);
    EXPECT_EQ(shares, 4);
    EXPECT_FLOAT_EQ(f.b.control->progress(), 4.f / 12.f);
}

TEST(StageFlow, PastTheLastStageDrawsOneOfTheHundredBefore) {
    Battle f;
    const int n = f.s->tables().stages.GetStageCount();
    // The true plays this level without reading or saving the stored one. With n stages there is
    // no row n + 50, so each InitData has to draw a substitute from n - 100 to n - 1; thirty draws
    // test the range.
    SceneManager::Instance().LoadingData(n + 50, true);
    for (int i = 0; i < 30; ++i) {
        f.b.spawner->InitData();
        EXPECT_GE(f.b.spawner->curLevel(), n - 100);
        EXPECT_LT(f.b.spawner->curLevel(), n);
    }
}

TEST(StageFlow, ATouchEndsTheRunWithOneReviveAndTwoSecondsOfInvincibilityInBattleTime) {
    Battle f;
    f.playWithoutStage();
    f.b.control->InitData();
    f.b.spawner->StopRelease();
    int overs = 0;
    auto g = BattleNotices::Instance().gameOver.subscribe([&] { ++overs; });
    const eng::Vec3 craft = f.b.player->owner().worldPosition();
    Enemy* e = f.place(1, craft + eng::Vec3{0, 0.5f, 0});
    e->enemyCommonVelocity = {};
    e->applyVelocity({});
    f.run(0.1);
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(f.b.control->reviveOffered());
    f.b.control->Revive();
    EXPECT_TRUE(SceneManager::Instance().isPlaying);
    // Revived inside the virus with the finger up: the slowed battle leaves time to take hold of the craft.
    f.run(5);
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(f.b.player->InvincibleState());
    f.press();
    f.run(1.6);           // the slowed 5 s counted a quarter of a second
    EXPECT_EQ(overs, 1);  // still invincible
    f.run(0.3);
    EXPECT_EQ(overs, 2);
    EXPECT_EQ(f.b.control->phase(), SceneControl::Phase::Defeated);
}

TEST(BulletKinds, EachKindDealsItsDamageAndIsKeptOrReturned) {
    Battle f;
    f.playWithoutStage();
    f.b.player->firePower = 10;
    const WeaponConfig& wc = f.s->tables().weapons;
    struct Case {
        const char* tmpl;
        int64_t damage;
        bool kept;
    };
    // Fired at fire power 10, hit after a fire-power buff doubled it: the plain and double-fire shots
    // deal the power of the hit, the shells the power they were fired with.
    const Case cases[] = {
        {"Bullet1", 20, false},
        {"PowerShellBullet", 10 * wc.GetInfo(WeaponType::PowerShell)->powerConst, false},
        {"LaserBullet", 10 * wc.GetInfo(WeaponType::Laser)->powerConst, true},
        {"SplitShellBullet", 10 * wc.GetInfo(WeaponType::SplitShell)->powerConst, false},
        {"SplitShellChildBullet", 10 * wc.GetInfo(WeaponType::SplitShell)->childBulletConst, false},
        // weakened by the points the virus kept, to nothing
        {"RotateShellBullet", 10 * wc.GetInfo(WeaponType::RotateShell)->powerConst, false},
        {"DoubleFireBullet", 20, false},
    };
    for (const Case& c : cases) {
        // 100000 hit points outlast each bullet in the table, so the loss in curHP shows its full
        // damage and the virus does not burst.
        Enemy* e = f.place(1, {0, 0, 0}, 100000);
        // The fetch has to come before the buff. Fetched after it, the shells would carry the
        // doubled power too, and the two damage rules could not be told apart.
        eng::SceneObject* b = ObjectPool::Instance().FetchObject(c.tmpl, {0, -3, 0}, {});
        ASSERT_NE(b, nullptr) << c.tmpl;
        f.b.player->StartAddFirePower();
        e->HitByBullet(*b);
        EXPECT_EQ(e->curHP, 100000 - c.damage) << c.tmpl;
        EXPECT_EQ(b->activeInHierarchy(), c.kept) << c.tmpl;
        // Fire-power buffs stack, so without this reset the second case would start from 20 and be
        // doubled to 40.
        f.b.player->firePower = 10;
        e->DestorySelf();
    }
    // The rotating shell loses the points the virus kept, or gains what a kill overshot.
    Enemy* e = f.place(1, {0, 0, 0}, 140);
    auto* r = ObjectPool::Instance().FetchObject("RotateShellBullet", {}, {})->get<RotateShellBullet>();
    // Power 100 meets 140 hit points: the virus keeps 40, so the shell drops to 100 - 40 = 60. The
    // next virus has 40, the kill overshoots by 60 - 40 = 20, and the shell grows to 60 + 20 = 80.
    r->bulletPower = 100;
    e->HitByBullet(r->owner());
    EXPECT_EQ(r->bulletPower, 60);
    Enemy* weak = f.place(1, {0, 0, 0}, 40);
    weak->HitByBullet(r->owner());
    EXPECT_EQ(r->bulletPower, 80);
    // A refused damage changes nothing.
    weak = f.place(1, {0, 0, 0}, 40);
    weak->UpdateHp(0);
    EXPECT_EQ(weak->curHP, 40);
}

TEST(Pools, DeadVirusesAndSpentBulletsAreParkedAndCostNothing) {
    Battle f;
    f.playWithoutStage();
    f.run(0.1);  // components that have no frame hook leave the schedules
    // Baselines for the equality checks at the end: whatever is created from here on must give up
    // its frame hooks once it is parked.
    const size_t updates = f.s->world().scheduled(eng::Hook::Update);
    const size_t fixed = f.s->world().scheduled(eng::Hook::Fixed);
    std::vector<Enemy*> all;
    for (int i = 0; i < 30; ++i) all.push_back(f.place(1, {static_cast<float>(i % 10) - 5, 5, 0}, 1));
    f.press({20, 1254});
    f.run(0.5);
    // Shows that the viruses and shots did enter the schedule; otherwise the return to the
    // baseline would prove nothing.
    EXPECT_GT(f.s->world().scheduled(eng::Hook::Fixed), fixed);
    for (Enemy* e : f.b.spawner->liveEnemies()) e->UpdateHp(5);
    f.lift({20, 1254});
    f.b.player->ClearScreen();
    // 2 s of life at 5 % speed last 2 / 0.05 = 40 s, and 45 s leave a margin.
    f.run(45);  // the slowed shots' life runs out (2 s at 5 %)
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), 0);
    EXPECT_GE(ObjectPool::Instance().queued("EnemyA"), 30u);
    f.s->frame(Battle::kStep);
    EXPECT_EQ(f.s->world().scheduled(eng::Hook::Update), updates);
    EXPECT_EQ(f.s->world().scheduled(eng::Hook::Fixed), fixed);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(Spawner, OffsetsRunAcrossTheFieldAndOnlyKillsDuringTheirWaveDropBoxes) {
    Battle f(1,
             "index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n"
             "1,S,1,\"1,1,1,1,1,1,1,1,1,1\",0,10,0\n");
    SceneManager::Instance().StartPlayerGame();
    f.press();  // the waves are released in battle time: at full speed with the finger down
    std::vector<float> offsets;
    int passed = 0;
    auto p = BattleNotices::Instance().levelPassed.subscribe([&] { ++passed; });
    for (int i = 0; i < 50 * 10 && offsets.size() < 10; ++i) {
        f.s->frame(Battle::kStep);
        if (SceneManager::Instance().CurEnemyNum() == 0) continue;
        offsets.push_back(f.b.spawner->x);
        for (Enemy* e : f.b.spawner->liveEnemies()) e->UpdateHp(e->curHP);
    }
    EXPECT_EQ(offsets, (std::vector<float>{-2.5f, -0.5f, 1.5f, 3.5f, 5.5f, -6, -4, -2, 0, 2}));
    // The last of the wave dies after its release moved the wave counter on: it carries no box.
    EXPECT_EQ(f.b.spawner->luckBoxesDropped(), 9);
    EXPECT_EQ(passed, 1);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(VirusHits, FlinchShieldAndBurst) {
    Battle f;
    f.playWithoutStage();
    std::vector<std::string> sounds;
    int vibrations = 0, shakes = 0, shieldDown = 0;
    auto so = BattleNotices::Instance().sound.subscribe([&](const std::string& s) { sounds.push_back(s); });
    auto vi = BattleNotices::Instance().vibrate.subscribe([&](int ms) { vibrations += ms; });
    auto sh = BattleNotices::Instance().cameraShake.subscribe([&](float, float) { ++shakes; });
    Enemy* e = f.place(16, {0, 0, 0}, 100);  // a Red one
    e->UpdateHp(10);
    eng::SceneObject* shot = ObjectPool::Instance().FetchObject("Bullet1", {0, -1, 0}, {});
    e->HitByBullet(*shot);
    EXPECT_EQ(e->_state, Enemy::State::BingHit);
    EXPECT_EQ(e->bodyVelocity(), (eng::Vec3{}));  // stopped while it flinches
    shot = ObjectPool::Instance().FetchObject("Bullet1", {0, -1, 0}, {});
    e->HitByBullet(*shot);  // flinching: no new flinch, the damage still counts
    EXPECT_EQ(e->curHP, 100 - 10 - 2 * f.b.player->firePower);
    f.run(0.2);
    EXPECT_EQ(e->_state, Enemy::State::Normal);
    // The flinch stopped the body but left enemyCommonVelocity alone, which is how the virus finds
    // its old course again.
    EXPECT_EQ(e->bodyVelocity(), e->enemyCommonVelocity);
    // A shield of 10 hit for 25 takes the whole hit and breaks.
    auto hs = e->OnHideShieldEvent.subscribe([&] { ++shieldDown; });
    e->propertyType = Enemy::PropertyType::KnightShield;
    e->shieldHp = 10;
    const int64_t before = e->curHP;
    auto* shell = ObjectPool::Instance().FetchObject("PowerShellBullet", {}, {})->get<PowerShellBullet>();
    // Set after the fetch, so the hit is 25 whatever the weapon's row gives. The 15 points beyond
    // the shield's 10 are swallowed with it and do not reach curHP.
    shell->bulletPower = 25;
    e->HitByBullet(shell->owner());
    EXPECT_EQ(e->curHP, before);
    EXPECT_EQ(e->propertyType, Enemy::PropertyType::None);
    EXPECT_EQ(shieldDown, 1);
    // The burst: counted out, felt, shaken, heard by tier, and back in the pool.
    const int live = SceneManager::Instance().CurEnemyNum();
    e->UpdateHp(e->curHP);
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), live - 1);
    // These counters have run since the start of the test, so 30 and 1 also show that the flinch
    // and the breaking shield caused no vibration and no shake.
    EXPECT_EQ(vibrations, 30);
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(sounds.back(), "broken_6");
    EXPECT_FALSE(e->owner().activeInHierarchy());
    e->UpdateHp(5);  // a dead virus takes no more
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), live - 1);
    // Its pieces fly out in the tier's colour, shrink away, and the effect goes back to the pool.
    VirusBurst* burst = nullptr;
    for (const auto& c : f.b.effectRoot->children())
        if (auto* v = c->get<VirusBurst>(); v && c->activeInHierarchy()) burst = v;
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->pieces().size(), static_cast<size_t>(VirusBurst::kShards + VirusBurst::kDrops));
    EXPECT_EQ(burst->pieces().front()->get<BattleLook>()->sprite, "virus_shard_6");
    EXPECT_EQ(burst->pieces().back()->get<BattleLook>()->sprite, "virus_drop_6");
    f.run(0.3);
    for (const eng::SceneObject* p : burst->pieces()) {
        const eng::Vec3 at = p->transform().position;
        // 0.16 is 0.4 squared, which saves a square root: after 0.3 s each piece must be more than
        // 0.4 from the centre.
        EXPECT_GT(at.x * at.x + at.y * at.y, 0.16f) << p->name();
        EXPECT_LT(p->transform().scale.x, 0.6f) << p->name();
    }
    f.run(0.4);
    EXPECT_FALSE(burst->owner().activeInHierarchy());
}

TEST(VirusHits, SpurtThrowsAFanOfChildrenAndClearScreenRemovesAll) {
    Battle f;
    f.playWithoutStage();
    Enemy* mouth = f.place(1, {0, 4, 0});
    mouth->SpurtEnemy({1, 4, 7, 10, 13, 16});
    f.run(1.0);
    auto live = f.b.spawner->liveEnemies();
    ASSERT_EQ(live.size(), 7u);
    EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), 7);
    std::vector<int> tiers;
    std::vector<float> angles;
    for (Enemy* e : live) {
        if (e == mouth) continue;
        tiers.push_back(static_cast<int>(e->hpType));
        const eng::Vec3 v = e->enemyCommonVelocity;
        // atan2 answers from -180 to 180 degrees, so straight down is -90 and becomes 270.
        // Doubling, rounding and halving snaps to half degrees: 247.499 doubles to 494.998, rounds
        // to 495 and gives 247.5, fit for an exact comparison.
        float a = std::atan2(v.y, v.x) * 180 / 3.14159265f;
        angles.push_back(std::round(2 * (a < 0 ? a + 360 : a)) / 2);  // to the half degree
    }
    std::sort(tiers.begin(), tiers.end());
    std::sort(angles.begin(), angles.end());
    EXPECT_EQ(tiers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // A downward fan: 225, 247.5, 270, 292.5, 315 degrees, then back to 225.
    EXPECT_EQ(angles, (std::vector<float>{225, 225, 247.5f, 270, 292.5f, 315}));
    f.b.player->StartAddShootSpeed();
    f.b.player->StartLeftWeaponBuff(8);
    f.b.player->ClearScreen();
    EXPECT_TRUE(f.b.spawner->liveEnemies().empty());
    EXPECT_FALSE(f.b.player->isAddShootSpeed);
    EXPECT_EQ(f.b.player->groupbulletLevel, 1);
    EXPECT_FALSE(f.b.player->isLeftWeaponBuff);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(Craft, PlaneLevelSetsBulletAndPowerBuffsStackAndTheFingerDragIsClamped) {
    Battle f;
    f.playWithoutStage();
    const PlaneMergeConfig& planes = f.s->tables().planes;
    for (int level : {1, 17, 40}) {
        f.b.player->InitData(level);
        const PlaneMergeInfo* row = planes.GetPlaneMergeInfo(level);
        EXPECT_EQ(f.b.player->bullet, row->bulletName) << level;
        EXPECT_EQ(f.b.player->firePower, static_cast<int64_t>(row->shootFire)) << level;
        EXPECT_EQ(f.b.player->groupbulletLevel, static_cast<int>(row->shootSpeed)) << level;
        ASSERT_NE(f.b.skin->planeModel, nullptr);
        EXPECT_EQ(f.b.skin->planeModel->name(), "PlaneModel" + std::to_string(level));
        // In battle the model shows its battle effects and nothing of the stand's.
        const auto* fx = f.b.skin->planeModel->get<PlaneModeParticleControl>();
        ASSERT_NE(fx, nullptr);
        ASSERT_FALSE(fx->gamePlayList.empty());
        for (const eng::SceneObject* o : fx->gamePlayList) EXPECT_TRUE(o->activeInHierarchy()) << o->name();
        for (const eng::SceneObject* o : fx->showStandList) EXPECT_FALSE(o->activeInHierarchy()) << o->name();
    }
    const int64_t plain = f.b.player->firePower;
    f.b.player->StartAddFirePower();
    f.b.player->StartAddFirePower();
    EXPECT_EQ(f.b.player->firePower, 4 * plain);
    // The finger must be down, as a lifted one runs the buff timers at 5 % and 6.1 s would use up
    // only about 0.3 s. Afterwards the power must be plain again, not 2 * plain: both doublings
    // have to be undone.
    f.press();
    f.run(6.1);
    EXPECT_EQ(f.b.player->firePower, plain);
    EXPECT_EQ(f.b.player->curType, BuffType::None);
    // However far the finger goes, the craft stays in its box.
    const eng::Vec2 corners[] = {{-500, -500}, {5000, 5000}, {-500, 5000}, {5000, -500}};
    for (eng::Vec2 c : corners) {
        f.move(c);
        const eng::Vec3 p = f.b.player->owner().transform().position;
        EXPECT_GE(p.x, -7.f);
        EXPECT_LE(p.x, 7.f);
        EXPECT_GE(p.y, -19.4f);
        EXPECT_LE(p.y, 5.f);
    }
    // The loop shows only that the craft stays within its limits; a finger at the screen's top
    // left must put it exactly on two of them, x -7 and y 5.
    f.move({0, 0});
    EXPECT_FLOAT_EQ(f.b.player->owner().transform().position.x, -7.f);
    EXPECT_FLOAT_EQ(f.b.player->owner().transform().position.y, 5.f);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(BulletKinds, ASplitShellThatMissesSplitsInTwoWhenItsLifeEnds) {
    Battle f;
    f.playWithoutStage();
    f.press();
    // At least two children must be parked at this point, because the count is unsigned and the
    // test later expects before - 2. That drop shows both halves were taken from the pool.
    const size_t before = ObjectPool::Instance().queued("SplitShellChildBullet");
    eng::SceneObject* shell = ObjectPool::Instance().FetchObject("SplitShellBullet", {0, 0, 0}, {});
    auto* s = shell->get<SplitShellBullet>();
    // Set after the fetch, so it replaces the shell's own life: whole at 0.45 s, split by 0.55 s.
    s->lifetime = 0.5f;
    f.run(0.45);
    EXPECT_TRUE(shell->activeInHierarchy());
    f.run(0.1);
    EXPECT_FALSE(shell->activeInHierarchy());
    EXPECT_EQ(ObjectPool::Instance().queued("SplitShellChildBullet"), before - 2);
    const float sp =
        static_cast<float>(f.s->tables().weapons.GetInfo(WeaponType::SplitShell)->childBulletSpeed);
    std::vector<float> vx;
    for (const auto& c : f.b.bulletRoot->children())
        if (c->activeInHierarchy() && c->get<SplitShellChildBullet>()) {
            const eng::Vec3 v = c->get<eng::Rigidbody>()->velocity();
            EXPECT_FLOAT_EQ(v.y, sp);
            vx.push_back(v.x);
        }
    std::sort(vx.begin(), vx.end());
    // Both halves rise at the full child speed and drift sideways at 0.3 of it, one to each side.
    // They are sorted first because their order under bulletRoot does not matter.
    EXPECT_EQ(vx, (std::vector<float>{-0.3f * sp, 0.3f * sp}));
}

}  // namespace
}  // namespace vx
