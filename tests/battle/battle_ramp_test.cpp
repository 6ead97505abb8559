// The stage table's ramp, flown by the pilot as a player would: a first plane clears the first stage, a new
// player's planes clear the first stages without being touched, and stage 30 is beyond a level-6 plane.
// Each case flies the shipped table with the finger down on the craft from the start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle/battle_pilot.h"
#include "battle_field.h"
#include "core/battle_notices.h"
#include "core/config/game_tables.h"
#include "core/game_session.h"

namespace vx {
namespace {

using test::Battle;

struct Flight {
    bool cleared = false;
    bool touched = false;  // a virus reached the craft: the game was over
    double seconds = 0;
};

// One stage at one plane level, flown by the pilot until it is cleared, lost or the time runs out.
Flight fly(int planeLevel, int stage, double limit, uint64_t seed) {
    Battle f(seed);
    BattleNotices::Instance().curPlaneLevel = [planeLevel] { return planeLevel; };
    SceneManager::Instance().LoadingData(stage, true);
    SceneManager::Instance().StartPlayerGame();
    BattlePilot pilot(seed);
    // The finger goes down on the craft: the craft then sits exactly under it.
    f.press(BattlePilot::toScreen(f.b.player->owner().worldPosition()));
    Flight out;
    for (; out.seconds < limit; out.seconds += Battle::kStep) {
        const SceneControl::Phase p = f.b.control->phase();
        if (p == SceneControl::Phase::FlyingOut || p == SceneControl::Phase::Passed) {
            out.cleared = true;
            break;
        }
        if (p != SceneControl::Phase::Playing) {
            out.touched = true;
            break;
        }
        const eng::Vec3 next = pilot.steer(BattlePilot::look(*f.b.spawner, *f.b.player), Battle::kStep);
        f.move(BattlePilot::toScreen(next));
    }
    return out;
}

struct RampCase {
    int planeLevel;
    int firstStage, lastStage;
    bool clears;  // true: every stage cleared untouched; false: none of them cleared
};

class Ramp : public ::testing::TestWithParam<RampCase> {};

TEST_P(Ramp, PlaneLevelMeetsTheStagesAsTheRampPromises) {
    const RampCase c = GetParam();
    for (int stage = c.firstStage; stage <= c.lastStage; ++stage)
        for (uint64_t seed : {11u, 12u}) {
            // Out of reach: not cleared in three minutes, six times what a matched plane needs for a stage.
            const Flight r = fly(c.planeLevel, stage, c.clears ? 240 : 180, seed);
            SCOPED_TRACE("plane level " + std::to_string(c.planeLevel) + ", stage " + std::to_string(stage) +
                         ", seed " + std::to_string(seed) + ", " + std::to_string(r.seconds) + " s");
            if (c.clears) {
                EXPECT_TRUE(r.cleared);
                EXPECT_FALSE(r.touched);
            } else {
                EXPECT_FALSE(r.cleared);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Stages, Ramp,
                         ::testing::Values(RampCase{1, 1, 1, true}, RampCase{3, 1, 5, true},
                                           RampCase{4, 1, 5, true}, RampCase{5, 1, 5, true},
                                           RampCase{6, 1, 5, true}, RampCase{6, 30, 30, false}),
                         [](const auto& info) {
                             const RampCase& c = info.param;
                             return "Plane" + std::to_string(c.planeLevel) + "Stages" +
                                    std::to_string(c.firstStage) + "To" + std::to_string(c.lastStage);
                         });

// The hit points a stage puts up, on average: each enemy stands for 2^divisionNum bodies (the halves keep
// their origin's points), each of its tier's mean at that battle level.
double stageWork(const GameTables& t, const StageInfo& s) {
    double work = 0;
    for (const ListStruct& w : s.enemyGroups)
        for (int32_t id : w.list) {
            const EnemyInfo& e = *t.enemies.GetInfo(id);
            const double mean =
                e.hpType >= 1 && e.hpType <= 6 ? (e.hpType - 0.5) / 6 * 500.0 * s.index : 20.0;
            work += mean * static_cast<double>(int64_t{1} << e.divisionNum);
        }
    return work;
}

TEST(StageTable, TheWorkOfAStageGrowsSmoothlyOverAllStages) {
    auto s = GameSession::forTests(1);
    const GameTables& t = s->tables();
    const int n = t.stages.GetStageCount();
    ASSERT_GE(n, 200);
    double previousBlock = 0;
    for (int first = 1; first + 9 <= n; first += 10) {
        double block = 0;
        for (int id = first; id < first + 10; ++id) {
            const double w = stageWork(t, *t.stages.GetInfo(id));
            block += w;
            // No cliff and no sudden rest: a stage asks for at most two and a half times the work of the
            // one before (a boss stage) and for no less than two fifths of it (the stage after a boss).
            if (id > 1) {
                const double before = stageWork(t, *t.stages.GetInfo(id - 1));
                EXPECT_LT(w, 2.5 * before) << "stage " << id;
                EXPECT_GT(w, 0.4 * before) << "stage " << id;
            }
        }
        EXPECT_GT(block, previousBlock) << "stages " << first << " to " << first + 9;
        previousBlock = block;
    }
}

}  // namespace
}  // namespace vx
