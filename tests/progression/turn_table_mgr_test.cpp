#include "progression/turn_table_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/common.h"
#include "core/currency_mgr.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "merge/crate_board_answers.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "progression/air_box_mgr.h"
#include "support/commits.h"

namespace vx {
namespace {

using K = TurnTableAwardType;

// The cases sit on the edges of each share: 0 to 29, 30 to 31, 32 to 66, 67 to 68, 69 to 98, and
// 99 alone, which is 30, 2, 35, 2, 30 and 1 rolls out of 100. Rolls outside 0 to 99 give None.
TEST(TurnTableOdds, EachRollGivesThePrizeOfItsShare) {
    const struct {
        int roll;
        K kind;
    } cases[] = {
        {0, K::DoubleEarningAdd},
        {29, K::DoubleEarningAdd},
        {30, K::FourHourEarning},
        {31, K::FourHourEarning},
        {32, K::FourPlane},
        {66, K::FourPlane},
        {67, K::TwentyJewel},
        {68, K::TwentyJewel},
        {69, K::FiveMultipleEarning},
        {98, K::FiveMultipleEarning},
        {99, K::OneDayEarning},
        {-1, K::None},
        {100, K::None},
    };
    for (const auto& c : cases) EXPECT_EQ(TurnTableMgr::KindForRoll(c.roll), c.kind) << "roll " << c.roll;
}

// Five full turns are 1800 degrees, and each later prize adds 60: the fifth, FiveMultipleEarning,
// stops at 1800 + 4 * 60 = 2040.
TEST(TurnTableOdds, EveryPrizeStopsFiveTurnsOnAndSixtyDegreesFromTheLast) {
    const struct {
        K kind;
        float angle;
    } cases[] = {{K::DoubleEarningAdd, 1800}, {K::FourHourEarning, 1860},     {K::FourPlane, 1920},
                 {K::TwentyJewel, 1980},      {K::FiveMultipleEarning, 2040}, {K::OneDayEarning, 2100}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TurnTableMgr::StopAngle(c.kind), c.angle);
}

// Many seeded spins: each prize's share stays within five standard deviations of its chance.
TEST(TurnTableOdds, ASeededDrawOfManySpinsKeepsEachShareWithinBounds) {
    for (uint64_t seed : {3u, 17u}) {
        auto s = GameSession::forTests(seed);
        constexpr int kSpins = 50000;
        // Seven slots: index 0 is None, which a draw must not give, and 1 to 6 are the prizes in
        // enum order.
        std::array<int, 7> count{};
        for (int i = 0; i < kSpins; ++i) ++count.at(static_cast<size_t>(TurnTableMgr::Instance().DrawKind()));
        EXPECT_EQ(count[0], 0);
        const double chance[7] = {0, 0.30, 0.02, 0.35, 0.02, 0.30, 0.01};
        for (int k = 1; k <= 6; ++k) {
            // Binomial spread: a chance of 0.30 gives a mean of 15000 and a deviation near 102, so
            // about 512 either way passes; 0.01 gives a mean of 500 and about 111 either way.
            const double mean = kSpins * chance[k], sd = std::sqrt(kSpins * chance[k] * (1 - chance[k]));
            EXPECT_NEAR(count[static_cast<size_t>(k)], mean, 5 * sd) << "kind " << k << " seed " << seed;
        }
    }
}

class TurnTableMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A full board, so that won crates wait in the queue where they can be counted.
        connectCrateBoard();
        s->prefs().setString(MergeMgr::Key_Vantorix_MergeInfo, "1;2;3;4;");
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 4);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        speedSub = GameNotices::Instance().turnTableAddSpeed.subscribe([this] { ++speedNotices; });
        fiveSub = GameNotices::Instance().turnTableFiveEarning.subscribe([this] { ++fiveNotices; });
    }
    std::unique_ptr<GameSession> s = GameSession::forTests();
    int speedNotices = 0, fiveNotices = 0;
    // Declared after the session and so destroyed before it, since members go in reverse order.
    Subscription speedSub, fiveSub;
};

TEST_F(TurnTableMgrTest, EachPrizePaysWhatItSaysAndNothingElse) {
    const struct {
        K kind;
        int64_t gold, gems;
        int crates, speed, five;
    } cases[] = {
        {K::DoubleEarningAdd, 0, 0, 0, 1, 0},
        {K::FourHourEarning, 360000, 0, 0, 0, 0},
        {K::FourPlane, 0, 0, 4, 0, 0},
        {K::TwentyJewel, 0, 10, 0, 0, 0},
        {K::FiveMultipleEarning, 0, 0, 0, 0, 1},
        {K::OneDayEarning, 2160000, 0, 0, 0, 0},
        {K::None, 0, 0, 0, 0, 0},
    };
    CurrencyMgr& money = CurrencyMgr::Instance();
    for (const auto& c : cases) {
        // Balances run on from case to case, so each prize is judged by the difference it makes.
        const int64_t gold = money.GetGold(), gems = money.GetJewel();
        const int crates = AirBoxMgr::Instance().GetAirBoxNumber();
        speedNotices = fiveNotices = 0;
        // The 25 acts as gold per second: four hours pay 4 * 3600 * 25 = 360000 and one day pays
        // 24 * 3600 * 25 = 2160000. TwentyJewel pays 10 gems, whatever its name says.
        TurnTableMgr::Instance().GrantPrize(c.kind, 25);
        EXPECT_EQ(money.GetGold() - gold, c.gold) << static_cast<int>(c.kind);
        EXPECT_EQ(money.GetJewel() - gems, c.gems) << static_cast<int>(c.kind);
        EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber() - crates, c.crates) << static_cast<int>(c.kind);
        EXPECT_EQ(speedNotices, c.speed) << static_cast<int>(c.kind);
        EXPECT_EQ(fiveNotices, c.five) << static_cast<int>(c.kind);
    }
}

// The boosts pay through the game's notices: the earning manager hears them and runs the boost.
TEST_F(TurnTableMgrTest, TheBoostPrizesReachTheEarningManager) {
    EarningMgr& earning = EarningMgr::Instance();
    // Neither boost may be running beforehand, or the times read below would prove nothing about
    // the notices.
    ASSERT_FALSE(earning.IsAddSpeedEarning());
    ASSERT_FALSE(earning.IsFiveMultipleEarning());
    TurnTableMgr::Instance().GrantPrize(K::DoubleEarningAdd, 25);
    EXPECT_FLOAT_EQ(earning.addSpeedTime, 150);
    EXPECT_FALSE(earning.IsFiveMultipleEarning());
    TurnTableMgr::Instance().GrantPrize(K::FiveMultipleEarning, 25);
    EXPECT_FLOAT_EQ(earning.earningTime, 60);
}

TEST_F(TurnTableMgrTest, FourPlanesAreFourAirDropCratesOfOneLevel) {
    TurnTableMgr::Instance().GrantPrize(K::FourPlane, 0);
    const auto& list = AirBoxMgr::Instance().airBoxList();
    ASSERT_EQ(list.size(), 4u);
    for (const AirBoxInfo& box : list) {
        EXPECT_EQ(box.boxType, AirBoxType::AirDropBox);
        EXPECT_EQ(box.boxID, list.front().boxID);
    }
}

TEST_F(TurnTableMgrTest, VideoSpinsCountDownToNoneAndADamagedCountIsNone) {
    TurnTableMgr& m = TurnTableMgr::Instance();
    EXPECT_EQ(m.GetTurnTimes(), 1);  // absent: one
    EXPECT_EQ(m.UseVideoSpin(), 0);
    EXPECT_EQ(s->prefs().getString(Common::Key_TurnTableNumber), "0");
    EXPECT_EQ(m.UseVideoSpin(), 0);  // never below none
    EXPECT_EQ(s->prefs().getString(Common::Key_TurnTableNumber), "0");
    // A word, a negative number and an empty text read as no spins, with one log line each; an
    // absent key is different and reads as one spin.
    for (const char* bad : {"x", "-2", ""}) {
        s->prefs().setString(Common::Key_TurnTableNumber, bad);
        s->recentLog.clear();
        EXPECT_EQ(m.GetTurnTimes(), 0) << bad;
        EXPECT_EQ(s->recentLog.size(), 1u) << bad;
    }
}

TEST_F(TurnTableMgrTest, ASpinIsPaidDrawnAndGrantedInOneSaveOrRefusedWithNothingChanged) {
    TurnTableMgr& m = TurnTableMgr::Instance();
    CurrencyMgr& money = CurrencyMgr::Instance();
    // The gems a spin leaves: its price taken, and the gem prize when it is the one drawn.
    auto gemsAfter = [](int64_t before, const Spin& spin, int64_t price) {
        return before - price + (spin.kind == K::TwentyJewel ? TurnTableMgr::kTwentyJewelPrize : 0);
    };
    // One gem short: refused, nothing drawn, nothing saved.
    money.AddCurrency(CurrencyType::Jewel, TurnTableMgr::kJewelPrice - 1 - money.GetJewel());
    uint64_t before = test::commits(*s);
    EXPECT_EQ(m.SpinForJewels(25).refusal, Refusal::NotEnough);
    EXPECT_EQ(money.GetJewel(), TurnTableMgr::kJewelPrice - 1);
    EXPECT_EQ(test::commits(*s), before);
    money.AddCurrency(CurrencyType::Jewel, 1);
    before = test::commits(*s);
    const Spin paid = m.SpinForJewels(25);
    ASSERT_TRUE(paid.ok());
    EXPECT_NE(paid.kind, K::None);
    EXPECT_EQ(money.GetJewel(), gemsAfter(TurnTableMgr::kJewelPrice, paid, TurnTableMgr::kJewelPrice));
    EXPECT_EQ(test::commits(*s), before + 1);

    // The one video spin: used with its prize in one save, then none is left.
    const int64_t gems = money.GetJewel();
    before = test::commits(*s);
    const Spin video = m.SpinForVideo(25);
    ASSERT_TRUE(video.ok());
    EXPECT_EQ(video.spinsLeft, 0);
    EXPECT_EQ(s->prefs().getString(Common::Key_TurnTableNumber), "0");
    EXPECT_EQ(money.GetJewel(), gemsAfter(gems, video, 0));
    EXPECT_EQ(test::commits(*s), before + 1);
    before = test::commits(*s);
    EXPECT_EQ(m.SpinForVideo(25).refusal, Refusal::NotReady);
    EXPECT_EQ(test::commits(*s), before);

    // The free spin takes neither gems nor a video spin.
    const int64_t g = money.GetJewel();
    const Spin free = m.FreeSpin(25);
    EXPECT_TRUE(free.ok());
    EXPECT_EQ(money.GetJewel(), gemsAfter(g, free, 0));
    EXPECT_EQ(s->prefs().getString(Common::Key_TurnTableNumber), "0");
}

}  // namespace
}  // namespace vx
