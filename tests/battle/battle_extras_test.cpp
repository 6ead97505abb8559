// What makes a battle worth replaying: luck boxes and their buffs, the wing weapons, the viruses' special
// properties and the boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/bullets.h"
#include "battle/enemy_boss.h"
#include "battle/enemy_property.h"
#include "battle/luck_box.h"
#include "battle/weapons.h"
#include "battle_field.h"
#include "core/battle_notices.h"
#include "core/common.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace vx {
namespace {

using test::Battle;

// The live weapon on a mount (a replaced one is gone at once, even before the frame ends).
std::vector<AbstractWeapon*> weaponsOn(const WeaponPosTypeStruct& m) {
    std::vector<AbstractWeapon*> out;
    // Both mounts keep their weapon under their own leftPos, so this serves the right wing as
    // well.
    for (const auto& c : m.leftPos->children())
        if (c->activeSelf() && !c->destroyed())
            if (auto* w = c->get<AbstractWeapon>()) out.push_back(w);
    return out;
}

// Counts the shells in flight that carry the given component. Inactive ones under the bullet root
// are left out. Each instance has the same signature, so the volley test can keep them in its
// table as function pointers.
template <class Kind>
int activeShells(const Battle& f) {
    int n = 0;
    for (const auto& c : f.b.bulletRoot->children())
        if (c->activeInHierarchy() && c->get<Kind>()) ++n;
    return n;
}

// A craft on a field without a stage, at full speed but with no finger (so it does not fire itself).
void fullSpeedWithoutFiring(Battle& f) {
    f.playWithoutStage();
    // Full speed normally comes with the finger. Setting it directly runs the timers at full rate
    // while the craft's own shots stay out of the test.
    f.b.spawner->setBattleSpeed(true);
    f.b.player->isInvincible = true;
    // A million seconds outlasts any run here, so a virus that touches the craft cannot end the
    // battle halfway.
    f.b.player->invincibleTimer = 1e6f;
}

// 70000 draws over seven buffs give 10000 each, and a count may be off by 1000. That is over ten
// standard deviations (about 93), so only a skewed draw fails. The upper bound, 8, must never come
// out.
TEST(LuckBoxBuff, EveryBuffIsDrawnWithEqualChanceAndTheBoundNever) {
    eng::Random r(7);
    int counts[9] = {};
    const int n = 70000;
    for (int i = 0; i < n; ++i) {
        const int t = static_cast<int>(LuckBox::DrawBuff(r));
        ASSERT_GE(t, 1);
        ASSERT_LE(t, 7);
        ++counts[t];
    }
    for (int t = 1; t <= 7; ++t) EXPECT_NEAR(counts[t], n / 7, n / 7 / 10) << t;
}

// A new battle for each buff keeps them from adding up. The five weapon buffs mount on the left,
// the first side to be used, and leave the craft's numbers alone. The other two mount nothing and
// report Normal: one takes fire power from 10 to 20, the other the group level from 1 to 11.
TEST(LuckBoxBuff, EachBuffReachesTheCraftAndTheHint) {
    struct Case {
        BuffType type;
        BuffShowType side;
        int64_t firePower;  // at plane level 1 (10)
        int groupLevel;     // at plane level 1 (1)
    };
    const Case cases[] = {
        {BuffType::PowerShell, BuffShowType::Left, 10, 1},
        {BuffType::Laser, BuffShowType::Left, 10, 1},
        {BuffType::SplitShell, BuffShowType::Left, 10, 1},
        {BuffType::RotateShell, BuffShowType::Left, 10, 1},
        {BuffType::DoubleFire, BuffShowType::Left, 10, 1},
        {BuffType::AddFirePower, BuffShowType::Normal, 20, 1},
        {BuffType::AddFireSpeed, BuffShowType::Normal, 10, 11},
    };
    for (const Case& c : cases) {
        Battle f;
        f.playWithoutStage();
        std::vector<std::pair<int, int>> hints;
        auto sub =
            BattleNotices::Instance().weaponHint.subscribe([&](int t, int s) { hints.emplace_back(t, s); });
        LuckBox::GiveBuff(f.b.player, c.type);
        const int t = static_cast<int>(c.type);
        ASSERT_EQ(hints.size(), 1u) << t;
        EXPECT_EQ(hints[0], std::make_pair(t, static_cast<int>(c.side))) << t;
        EXPECT_EQ(f.b.player->firePower, c.firePower) << t;
        EXPECT_EQ(f.b.player->groupbulletLevel, c.groupLevel) << t;
        // A fresh buff's icon is full (the power buffs last 6 s against a 5 s icon).
        EXPECT_FLOAT_EQ(std::min(1.f, f.b.player->GetBuffTimer(t, c.side == BuffShowType::Left)), 1.f) << t;
        EXPECT_EQ(weaponsOn(f.b.weapons->leftPosSt).size(), c.side == BuffShowType::Left ? 1u : 0u) << t;
    }
}

TEST(LuckBoxBuff, BoxDriftsDownIsPickedByTheCraftAndGoes) {
    Battle f;
    f.playWithoutStage();
    f.press();
    int hints = 0;
    auto sub = BattleNotices::Instance().weaponHint.subscribe([&](int, int) { ++hints; });
    const eng::Vec3 craft = f.b.player->owner().worldPosition();
    // The far box starts ten units up, out of the craft's reach for the whole run, while the near
    // one already overlaps it. One run then shows both the drift and the pick-up, and the single
    // hint must come from the near box.
    eng::SceneObject* far = ObjectPool::Instance().FetchObject("LuckBox", craft + eng::Vec3{0, 10, 0}, {});
    eng::SceneObject* near =
        ObjectPool::Instance().FetchObject("LuckBox", craft + eng::Vec3{0.2f, 0.3f, 0}, {});
    ASSERT_TRUE(far && near);
    const LuckBox* box = far->get<LuckBox>();
    EXPECT_NEAR(box->boxVelocity.y, -3.f, 1e-5);
    EXPECT_LE(std::abs(box->boxVelocity.x), 1.5f);
    const float y0 = far->worldPosition().y;
    f.run(0.5);
    EXPECT_FALSE(near->activeSelf());
    EXPECT_EQ(hints, 1);
    EXPECT_TRUE(far->activeSelf());
    // Half a second at 3 units a second is 1.5 units down, which also shows that the press brought
    // full speed.
    EXPECT_NEAR(far->worldPosition().y, y0 - 1.5f, 0.1f);
    // Clearing the screen takes away boxes that nobody picked, too.
    f.b.player->ClearScreen();
    EXPECT_FALSE(far->activeSelf());
}

TEST(LuckBoxBuff, SideWallBounceInSlowMotionSlowsTheBoxAgainUntilTheNextPress) {
    Battle f;
    f.playWithoutStage();  // finger up: 5 %
    eng::SceneObject* o = ObjectPool::Instance().FetchObject("LuckBox", {8.2f, 0, 0}, {});
    LuckBox* box = o->get<LuckBox>();
    // Sends the box straight at the right wall at 3 units a second, faster than slow motion
    // allows, so that it bounces within the two frames below.
    box->setBodyVelocity({3, 0, 0});
    f.s->frame(Battle::kStep);
    f.s->frame(Battle::kStep);
    const eng::Vec3 v = box->bodyVelocity();
    EXPECT_LT(v.x, 0);
    EXPECT_LT(v.y, 0);
    // The bounce turns the box back and downwards, so the length of the velocity is checked and
    // not its parts: 3 times 5 % is 0.15.
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 3 * Spawner::kSlowMotion, 1e-4);
    f.press();
    // The press puts the full boxVelocity back on the body, so the slowing at the wall does not
    // last.
    EXPECT_NEAR(box->bodyVelocity().x, box->boxVelocity.x, 1e-5);
    EXPECT_NEAR(box->bodyVelocity().y, box->boxVelocity.y, 1e-5);
}

TEST(WingWeapons, AlternateLeftRightAndReplaceTheWeaponOnTheirMount) {
    Battle f;
    f.playWithoutStage();
    struct Step {
        WeaponType type;  // None: the screen is cleared
        BuffShowType side;
    };
    // The third weapon returns to the left and replaces the first. After the clear the next one
    // goes left again although the last one before it was also on the left, so clearing restarts
    // the alternation as well as emptying the mounts.
    const Step steps[] = {
        {WeaponType::PowerShell, BuffShowType::Left},  {WeaponType::Laser, BuffShowType::Right},
        {WeaponType::RotateShell, BuffShowType::Left}, {WeaponType::None, BuffShowType::Normal},
        {WeaponType::DoubleFire, BuffShowType::Left},  {WeaponType::SplitShell, BuffShowType::Right},
        {WeaponType::PowerShell, BuffShowType::Left},
    };
    // What each wing should hold, kept in step with the calls below. Both wings are compared after
    // every step, so a weapon that disturbs the other side is noticed.
    WeaponType onLeft = WeaponType::None, onRight = WeaponType::None;
    for (const Step& s : steps) {
        if (s.type == WeaponType::None) {
            f.b.player->ClearScreen();
            onLeft = onRight = WeaponType::None;
        } else {
            BuffShowType side = BuffShowType::Normal;
            f.b.player->GetWeaponBuff(s.type, side);
            EXPECT_EQ(side, s.side) << static_cast<int>(s.type);
            (side == BuffShowType::Left ? onLeft : onRight) = s.type;
        }
        f.s->frame(Battle::kStep);
        for (auto [mount, want] :
             {std::pair{&f.b.weapons->leftPosSt, onLeft}, {&f.b.weapons->rightPosSt, onRight}}) {
            const auto live = weaponsOn(*mount);
            ASSERT_EQ(live.size(), want == WeaponType::None ? 0u : 1u);
            if (!live.empty()) {
                EXPECT_EQ(live[0]->weaponType, want);
            }
        }
        EXPECT_EQ(f.b.player->isLeftWeaponBuff, onLeft != WeaponType::None);
        EXPECT_EQ(f.b.player->isRightWeaponBuff, onRight != WeaponType::None);
    }
}

TEST(WingWeapons, AnUnknownTypeMountsNothingAndStartsNoTimer) {
    Battle f;
    f.playWithoutStage();
    // With no weapon in the list every type is unknown, so the look-up for Laser fails.
    f.b.weapons->listWeapons.clear();
    // Starts as Left so that the Normal expected below can only have been written by the call.
    BuffShowType side = BuffShowType::Left;
    f.b.player->GetWeaponBuff(WeaponType::Laser, side);
    EXPECT_EQ(side, BuffShowType::Normal);
    EXPECT_FALSE(f.b.player->isLeftWeaponBuff);
    EXPECT_NE(std::find(f.s->recentLog.begin(), f.s->recentLog.end(), "error: Cannot find weapon Laser"),
              f.s->recentLog.end());
}

TEST(WingWeapons, SlideInThenVolleysOfTheirKindUntilTheirTimeIsUp) {
    struct Case {
        WeaponType type;
        int shellsPerVolley;
        int (*count)(const Battle&);
    };
    const Case cases[] = {
        {WeaponType::PowerShell, 2, activeShells<PowerShellBullet>},
        {WeaponType::Laser, 1, activeShells<LaserBullet>},
        {WeaponType::SplitShell, 2, activeShells<SplitShellBullet>},
        {WeaponType::RotateShell, 1, activeShells<RotateShellBullet>},
        {WeaponType::DoubleFire, 2, activeShells<DoubleFireBullet>},
    };
    for (const Case& c : cases) {
        Battle f;
        f.playWithoutStage();
        // The count by shell type could otherwise take in shots that did not come from the wing.
        f.b.player->bullet.clear();  // the craft's own shots stay out of the count
        f.press();
        BuffShowType side;
        f.b.player->GetWeaponBuff(c.type, side);
        AbstractWeapon* w = weaponsOn(f.b.weapons->leftPosSt).at(0);
        const WeaponInfo& row = *f.s->tables().weapons.GetInfo(c.type);
        // Just short of the slide-in's end. The loop after it steps one frame at a time and stops
        // at the first volley, so the shells counted are those of one volley and not of several.
        f.run(0.9);
        EXPECT_EQ(w->volleys, 0) << "fires during its slide-in";
        while (w->volleys == 0) f.s->frame(Battle::kStep);
        EXPECT_EQ(c.count(f), c.shellsPerVolley) << static_cast<int>(c.type);
        // Its whole life of finger-down time after the slide-in: buffCD / skillCD volleys, give or take one.
        f.run(row.buffCD + 0.5);
        EXPECT_TRUE(weaponsOn(f.b.weapons->leftPosSt).empty());
        EXPECT_FALSE(f.b.player->isLeftWeaponBuff);
    }
}

// A life of 10 s at one volley each 0.5 s gives 20, with one to spare either way for how the
// slide-in and the last frame fall.
TEST(WingWeapons, FiresRoughlyItsLifeOverItsInterval) {
    Battle f;
    f.playWithoutStage();
    f.press();
    BuffShowType side;
    f.b.player->GetWeaponBuff(WeaponType::PowerShell, side);
    AbstractWeapon* w = weaponsOn(f.b.weapons->leftPosSt).at(0);
    w->lifetime = 10;
    w->fireInterval = 0.5f;
    int volleys = 0;
    for (int i = 0; i < 50 * 12 && !weaponsOn(f.b.weapons->leftPosSt).empty(); ++i) {
        // Read before the frame, because the weapon may be gone after it. The loop's condition has
        // just shown that it is still mounted, so the pointer is good here.
        volleys = w->volleys;
        f.s->frame(Battle::kStep);
    }
    EXPECT_NEAR(volleys, 20, 1);
}

TEST(WingWeapons, MountedWithTheFingerUpItFiresAfterItsSlideIn) {
    Battle f;
    f.playWithoutStage();
    BuffShowType side;
    f.b.player->GetWeaponBuff(WeaponType::RotateShell, side);
    AbstractWeapon* w = weaponsOn(f.b.weapons->leftPosSt).at(0);
    f.run(1.3);
    EXPECT_GT(w->volleys, 0);
    // It is the act of lifting that stops the weapon, not the finger being up: it fired above
    // without any press. The pair here produces that lift.
    f.press();
    f.lift();
    const int before = w->volleys;
    f.run(2);
    EXPECT_EQ(w->volleys, before);  // the lift stops it
}

TEST(WingWeapons, BlinksInItsLastSecond) {
    Battle f;
    f.playWithoutStage();
    f.press();
    BuffShowType side;
    f.b.player->GetWeaponBuff(WeaponType::Laser, side);
    auto* fade = weaponsOn(f.b.weapons->leftPosSt).at(0)->owner().get<WeaponFadeMove>();
    int hidden = 0, shown = 0;
    for (int i = 0; i < 25; ++i) {
        f.s->frame(Battle::kStep);
        (fade->meshRenderer->activeSelf() ? shown : hidden) += 1;
    }
    EXPECT_EQ(hidden, 0);
    // Puts the buff into its last second without playing through the rest of it. The blinking
    // follows this timer on the craft, not a clock of the weapon's own.
    f.b.player->leftWeaponBuffTimer = 0.9f;
    for (int i = 0; i < 25; ++i) {
        f.s->frame(Battle::kStep);
        (fade->meshRenderer->activeSelf() ? shown : hidden) += 1;
    }
    EXPECT_GE(hidden, 10);
    // The count still holds the 25 visible frames from before the timer was set, so 35 asks for at
    // least 10 visible ones among the last 25, besides the 10 hidden.
    EXPECT_GE(shown, 35);
}

// The threshold is half of the starting 1000 points: 501 left keeps the shield down, 500 brings it
// up, and a single hit that goes far past it, to 120, still does.
TEST(SpecialProperties, KnightShieldRisesOnceAtItsThreshold) {
    struct Case {
        int64_t hpAfterHit;
        bool up;
    };
    const Case cases[] = {{900, false}, {501, false}, {500, true}, {120, true}};
    for (const Case& c : cases) {
        Battle f;
        fullSpeedWithoutFiring(f);
        Enemy* e = f.place(20, {6, 4, 0}, 1000);
        ASSERT_EQ(e->propertyList.size(), 1u);
        auto* shield = static_cast<EnemyKnightShield*>(e->propertyList[0]);
        EXPECT_EQ(e->shieldHp, 300);
        // UpdateHp takes the damage and not the new value, so a hit of 1000 - 500 = 500 leaves
        // 500.
        e->UpdateHp(1000 - c.hpAfterHit);
        f.s->frame(Battle::kStep);
        EXPECT_EQ(e->propertyType == Enemy::PropertyType::KnightShield, c.up) << c.hpAfterHit;
        EXPECT_EQ(shield->shieldGo->activeSelf(), c.up) << c.hpAfterHit;
        if (!c.up) continue;
        // The shield takes the hits until its points are gone, then the virus does; it never rises again.
        e->ShieldHpUpdate(299);
        EXPECT_EQ(e->propertyType, Enemy::PropertyType::KnightShield);
        e->ShieldHpUpdate(1);
        EXPECT_EQ(e->propertyType, Enemy::PropertyType::None);
        EXPECT_FALSE(shield->shieldGo->activeSelf());
        // The virus is hurt again while well under the threshold, 500 to 250 or 120 to 60, and the
        // spent shield has to stay down.
        e->UpdateHp(c.hpAfterHit / 2);
        f.s->frame(Battle::kStep);
        EXPECT_EQ(e->propertyType, Enemy::PropertyType::None);
        EXPECT_FALSE(shield->shieldGo->activeSelf());
    }
}

// Every 2 s of full speed give back 50, a twentieth of the 1000 at the start: 500 is 550 after one
// heal and 600 after two. The sum stops at the start value, so 990 becomes 1000 and not 1040. In
// slow motion nothing comes back. No finger is down in these cases; the battle speed alone
// decides.
TEST(SpecialProperties, HealerRegainsAShareOfItsStartOnlyWhileFiring) {
    struct Case {
        int64_t hp;
        double seconds;
        bool fullSpeed;
        int64_t expected;
    };
    const Case cases[] = {
        {990, 2.1, true, 1000}, {500, 2.1, true, 550},  {500, 1.9, true, 500},
        {500, 4.1, true, 600},  {500, 4.1, false, 500},
    };
    for (const Case& c : cases) {
        Battle f;
        fullSpeedWithoutFiring(f);
        f.b.spawner->setBattleSpeed(c.fullSpeed);
        Enemy* e = f.place(21, {6, 4, 0}, 1000);
        e->isDivisionTimer = false;
        e->UpdateHp(1000 - c.hp);
        f.run(c.seconds);
        EXPECT_EQ(e->curHP, c.expected) << c.hp << " " << c.seconds;
        EXPECT_EQ(e->hpText(), Common::ConvertIntToString(c.expected));
    }
}

// Viruses come three at a time: none by 0.9 s, three by 1.5 s and six by 3.5 s, while 4 s of slow
// motion bring none.
TEST(SpecialProperties, BigMouthSpitsItsVirusesOnItsTimerAtFullSpeedOnly) {
    struct Case {
        double seconds;
        bool fullSpeed;
        int spat;
    };
    const Case cases[] = {{0.9, true, 0}, {1.5, true, 3}, {3.5, true, 6}, {4, false, 0}};
    for (const Case& c : cases) {
        Battle f;
        fullSpeedWithoutFiring(f);
        f.b.spawner->setBattleSpeed(c.fullSpeed);
        Enemy* e = f.place(19, {0, 6, 0}, 1000000);
        e->isDivisionTimer = false;
        f.run(c.seconds);
        // The one extra is the mouth itself. The scene's counter and the spawner's list are kept
        // apart and must agree, or a stage could end too early or never.
        EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), 1 + c.spat) << c.seconds;
        EXPECT_EQ(static_cast<int>(f.b.spawner->liveEnemies().size()), 1 + c.spat) << c.seconds;
    }
}

TEST(SpecialProperties, RevengeThrowsOutItsVirusesAndHoldsTheStageOpen) {
    struct Case {
        std::vector<int32_t> ids;
    };
    const Case cases[] = {{{26, 27, 26, 27, 28}}, {{26, 26}}, {{}}};
    for (const Case& c : cases) {
        Battle f;
        fullSpeedWithoutFiring(f);
        Enemy* e = f.place(22, {0, 4, 0}, 100);
        auto* revenge = static_cast<EnemyDeathRevenge*>(e->propertyList.at(0));
        // The table's own list is replaced before the kill, so the size is known for a full ring
        // of five, a partial one and an empty one.
        revenge->enemyNumList = c.ids;
        const int n = static_cast<int>(c.ids.size());
        e->UpdateHp(100);
        // The dead parent is no longer counted but its children already are, before any frame has
        // run. Only the empty list lets the stage be done at once.
        EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), n);
        EXPECT_EQ(f.b.spawner->CheckIsDone(), n == 0);
        std::vector<float> angles;
        for (Enemy* child : f.b.spawner->liveEnemies()) {
            // The parent can still be in the list right after its death, and its velocity would
            // spoil the angles.
            if (child == e) continue;
            const eng::Vec3 v = child->enemyCommonVelocity;
            angles.push_back(std::atan2(v.y, v.x) * 180.f / 3.14159265f);
        }
        ASSERT_EQ(static_cast<int>(angles.size()), n);
        // 72 degrees apart: every child's turn from the first is a different multiple of 72.
        std::vector<int> steps;
        for (float a : angles) {
            // Two atan2 angles differ by less than 360 either way, so adding 720 keeps fmod's
            // argument positive. With the first at 150 and a child at -138, -288 + 720 = 432,
            // which leaves 72 and so step 1.
            const float turn = std::fmod(a - angles[0] + 720.f, 360.f) / 72.f;
            EXPECT_NEAR(turn, std::round(turn), 1e-3);
            // A turn just under 360 rounds to 5, which is the first child's own direction; the
            // remainder makes it 0 so that it shows up as a duplicate.
            steps.push_back(static_cast<int>(std::round(turn)) % 5);
        }
        std::sort(steps.begin(), steps.end());
        EXPECT_EQ(std::unique(steps.begin(), steps.end()), steps.end());
    }
}

// One virus per delay: 3 s gives releases at 3, 6 and 9, so three by 9.2 s, and 2 s gives two by
// 5.1 s. The same 9.2 s in slow motion give none.
TEST(Boss, ReleasesAVirusOnItsTimerInBattleTime) {
    struct Case {
        float delay;
        double seconds;
        bool fullSpeed;
        int released;
    };
    const Case cases[] = {
        {3, 2.9, true, 0}, {3, 3.1, true, 1}, {3, 9.2, true, 3}, {2, 5.1, true, 2}, {3, 9.2, false, 0}};
    for (const Case& c : cases) {
        Battle f;
        fullSpeedWithoutFiring(f);
        f.b.spawner->setBattleSpeed(c.fullSpeed);
        eng::SceneObject* o = f.s->world().instantiate("EnemyBoss", f.b.virusRoot);
        auto* boss = o->get<EnemyBoss>();
        // Set before the first frame, so the first release already waits for this delay.
        boss->delay = c.delay;
        f.run(c.seconds);
        EXPECT_EQ(boss->released, c.released) << c.delay << " " << c.seconds;
        // The boss itself is not in the count of viruses, only what it released.
        EXPECT_EQ(SceneManager::Instance().CurEnemyNum(), c.released);
    }
}

TEST(Boss, RefusesNoDamageAndItsDeathPassesTheLevelWhateverIsAlive) {
    Battle f(1,
             "index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n"
             "1,S,2,\"1;1\",\"0,0\",\"0,0\",1\n");
    int passed = 0;
    auto p = BattleNotices::Instance().levelPassed.subscribe([&] { ++passed; });
    SceneManager::Instance().StartPlayerGame();
    f.press();  // the waves are released in battle time: at full speed with the finger down
    f.run(1.0);
    for (Enemy* e : f.b.spawner->liveEnemies()) e->UpdateHp(e->curHP);
    f.lift();    // no shot reaches the boss
    f.run(3.5);  // the warning, then the boss and its wave
    EnemyBoss* boss = f.b.spawner->curBoss;
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->curHP, Spawner::BossHp(1));
    f.run(20.0);  // in slow motion: its wave's first release is up to 16 s away
    ASSERT_GE(SceneManager::Instance().CurEnemyNum(), 1);
    const int64_t before = boss->curHP;  // the shots in the air at the lift have reached it since
    for (int64_t d : {int64_t{0}, int64_t{-5}}) {
        f.s->recentLog.clear();
        boss->Damage(d);
        EXPECT_EQ(boss->curHP, before);
        EXPECT_EQ(f.s->recentLog.size(), 1u);
    }
    boss->Damage(boss->curHP - 1);
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(boss->hpText(), "1");
    boss->Damage(5);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(f.s->prefs().getInt(SceneManager::Key_curLevel, 0), 2);
    f.s->frame(Battle::kStep);
    EXPECT_EQ(f.b.spawner->curBoss, nullptr);
}

}  // namespace
}  // namespace vx
