// Rules of the battle that need no field: hit points and sizes by tier, volleys, the stage table's checks.
#include <gtest/gtest.h>

#include "battle/enemy.h"
#include "battle/player.h"
#include "core/config/enemy_config.h"
#include "core/config/stage_config.h"
#include "core/config/table_data.h"
#include "engine/time/random.h"

namespace vx {
namespace {

// Draws many hit points and sizes per tier and checks both ends: no draw may leave the band, and
// the extremes must come close to its edges.
TEST(EnemyTiers, HitPointsAndSizesStayInTheirTierBands) {
    struct Case {
        int tier, level;
        int64_t low, high;
        float sizeLow, sizeHigh;
    };
    // Tiers 1 to 6 each cover about a sixth of 500 * level, so tier 3 at level 1 runs from 167 to
    // 250. Tiers outside 1 to 6 expect a flat 20 points and size 1 whatever the level.
    const Case cases[] = {
        {1, 1, 1, 83, 0.7f, 0.8f},
        {2, 1, 84, 166, 0.85f, 0.95f},
        {3, 1, 167, 250, 1.0f, 1.1f},
        {4, 1, 250, 332, 1.15f, 1.25f},
        {5, 1, 333, 415, 1.3f, 1.4f},
        {6, 1, 416, 500, 1.45f, 1.55f},
        {0, 1, 20, 20, 1, 1},
        {9, 7, 20, 20, 1, 1},
        {6, 1000000, 416666667, 500000000, 1.45f, 1.55f},
    };
    // One seeded generator runs through all cases, so adding or reordering a case changes the
    // draws of those after it.
    eng::Random r(7);
    for (const Case& c : cases) {
        int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (int i = 0; i < 4000; ++i) {
            const int64_t hp = Enemy::RollHp(c.tier, c.level, r);
            lo = std::min(lo, hp);
            hi = std::max(hi, hp);
            const float s = Enemy::RollSize(c.tier, r);
            ASSERT_GE(s, c.sizeLow) << c.tier;
            ASSERT_LE(s, c.sizeHigh) << c.tier;
        }
        EXPECT_GE(lo, c.low) << "tier " << c.tier;
        EXPECT_LE(hi, c.high) << "tier " << c.tier;
        // The draws cover the band, not one corner of it.
        EXPECT_LT(lo, c.low + (c.high - c.low) / 20 + 1) << "tier " << c.tier;
        // The slack is a twentieth of the band in whole points, plus 1: tier 1 must reach above 83
        // - 4 - 1 = 78. The 1 also lets the flat 20 pass these strict comparisons.
        EXPECT_GT(hi, c.high - (c.high - c.low) / 20 - 1) << "tier " << c.tier;
    }
}

TEST(CraftVolley, BulletCountFollowsTheGroupLevel) {
    struct Case {
        int level, fewest, most;
    };
    // The counts fit level / 20 + 1 in whole numbers, sometimes with one more: 19 starts from 1,
    // 20 gives 2, 300 gives 16. Level 900 stays at 16, as the limit passed below is 300.
    const Case cases[] = {{1, 1, 1},  {2, 1, 2},     {19, 1, 2},   {20, 2, 2},
                          {21, 2, 2}, {300, 16, 16}, {900, 16, 16}};
    eng::Random r(3);
    for (const Case& c : cases) {
        int lo = 99, hi = 0, extra = 0;
        for (int i = 0; i < 2000; ++i) {
            const int n = Player::VolleySize(c.level, 300, r);
            lo = std::min(lo, n), hi = std::max(hi, n);
            extra += n > c.fewest;
        }
        EXPECT_EQ(lo, c.fewest) << c.level;
        EXPECT_EQ(hi, c.most) << c.level;
        // The chance of the extra bullet grows by a twentieth per level within a group: 18/20 at
        // level 19, 1/20 at level 2.
        if (c.level == 19) {
            EXPECT_NEAR(extra / 2000.0, 0.90, 0.03);
        }
        if (c.level == 2) {
            EXPECT_NEAR(extra / 2000.0, 0.05, 0.02);
        }
    }
}

TEST(CraftVolley, RowsSettleCentredOnTheMuzzle) {
    // Odd counts start and settle centred; even counts start as the game lays them out and, with no start
    // spacing, settle centred with the end spacing.
    const float e = 0.35f;
    for (int c = 1; c <= 6; ++c) {
        float sum = 0;
        for (int i = 0; i < c; ++i) {
            sum += Player::SettleOffset(i, c, 0, e);
            EXPECT_FLOAT_EQ(Player::StartOffset(i, c, 0), 0) << c;
            if (i > 0) {
                // Equal gaps together with a zero sum prove the row is centred: two bullets settle
                // at -0.175 and 0.175.
                EXPECT_NEAR(Player::SettleOffset(i, c, 0, e) - Player::SettleOffset(i - 1, c, 0, e), e, 1e-5);
            }
        }
        EXPECT_NEAR(sum, 0, 1e-5) << c;
    }
    // With a start spacing S the even row follows x0 + S (i + 1 - c) / 2 and x0 + E (i - (c - 1) / 2) - S (i
    // + 1).
    EXPECT_FLOAT_EQ(Player::StartOffset(0, 2, 1.f), -0.5f);
    // Here E (i - 0.5) is 0.175 and S (i + 1) is 2, so the bullet settles at -1.825.
    EXPECT_FLOAT_EQ(Player::SettleOffset(1, 2, 1.f, e), e * 0.5f - 2.f);
    // An odd row starts a full spacing apart around the middle; the even formula would put this
    // bullet at 0.
    EXPECT_FLOAT_EQ(Player::StartOffset(2, 3, 1.f), 1.f);
}

TEST(StageTableChecks, NameFileLineAndColumn) {
    TableData et;
    ASSERT_FALSE(ParseTableText("index,dec,hpType,divisionseconds,speed,divisionNum,skillId\n1,a,1,5,1,0,0\n",
                                "e.csv", et));
    // Enemy 1 is the sole row, so any other id in a stage is unknown.
    EnemyConfig enemies;
    ASSERT_FALSE(enemies.resetData(et));
    const std::string header = "index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n";
    struct Case {
        const char* row;
        const char* message;
    };
    const Case cases[] = {
        {"1,S,1,7,0,0,0\n", "s.csv:2: column 3 (enemyGroups): enemy 7 is not in the enemy table"},
        {"1,S,3,\"1;1\",\"0,0\",\"0,0\",0\n",
         "s.csv:2: column 2 (wave): wave is 3 but enemyGroups holds 2 waves"},
        {"1,S,2,\"1;1\",\"-1,0\",\"0,0\",0\n",
         "s.csv:2: column 4 (enterNextWaveNums): threshold -1 of wave 0 can never be reached (live enemies "
         "never fall below 0), so wave 1 would never start"},
    };
    for (const Case& c : cases) {
        TableData st;
        ASSERT_FALSE(ParseTableText(header + c.row, "s.csv", st));
        StageConfig stages;
        // The bad rows must still load: these faults are reported by Validate, which has the enemy
        // table to compare with.
        ASSERT_FALSE(stages.resetData(st));
        EXPECT_EQ(stages.Validate(enemies).value_or(""), c.message);
    }
}

}  // namespace
}  // namespace vx
