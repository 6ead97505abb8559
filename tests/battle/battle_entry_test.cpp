// Viruses come into the field from above it: none is released into view behind the HUD, a stage's
// waves wait in slow motion like everything else while the finger is up, and a virus that comes in
// passes under the HUD's top band into view even under fire.
#include <gtest/gtest.h>

#include "battle_field.h"

namespace vx {
namespace {

constexpr float kViewTop = 14.f;    // the top of what the battle camera shows
constexpr float kHudBottom = 12.f;  // the lower edge of the HUD's top band (76 of 1280 pixels)
constexpr float kReach = 2.3f;      // a virus's ring as drawn, in its hit half-heights

TEST(BattleEntry, WithTheFingerUpFromTheStartNoVirusWaitsInViewBehindTheHud) {
    test::Battle f(5);
    SceneManager::Instance().LoadingData(57, true);
    SceneManager::Instance().StartPlayerGame();
    f.run(3);
    // In slow motion three seconds are less than one release interval of battle time.
    EXPECT_LE(SceneManager::Instance().CurEnemyNum(), 1);
    for (Enemy* e : f.b.spawner->liveEnemies())
        EXPECT_GT(e->owner().worldPosition().y - e->hitSize, kViewTop) << "a virus waits in view";
}

TEST(BattleEntry, AReleasedVirusStartsOutOfSightAndComesUnderTheHudWithinTwoSecondsUnderFire) {
    test::Battle f(9);
    SceneManager::Instance().LoadingData(57, true);
    SceneManager::Instance().StartPlayerGame();
    f.press();
    Enemy* first = nullptr;
    for (int i = 0; i < 100 && !first; ++i) {
        f.s->frame(test::Battle::kStep);
        const auto live = f.b.spawner->liveEnemies();
        if (!live.empty()) first = live.front();
    }
    ASSERT_NE(first, nullptr);
    const float reach = kReach * first->hitSize;
    EXPECT_GT(first->owner().worldPosition().y - reach, kViewTop - 0.1f) << "released in view";
    f.run(2);  // the craft fires straight up at it all the while
    ASSERT_TRUE(first->owner().activeInHierarchy());
    EXPECT_LT(first->owner().worldPosition().y, kHudBottom - first->hitSize);
}

}  // namespace
}  // namespace vx
