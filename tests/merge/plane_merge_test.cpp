#include <gtest/gtest.h>

#include <cmath>

#include "core/config/game_tables.h"
#include "core/count_limits.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"

namespace vx {
namespace {

class PlaneMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several expectations below rely on a catalogue of exactly 40 levels, such as the try-out
        // cap and the padded purchase list.
        ASSERT_EQ(s->tables().planes.GetPlaneNumber(), 40);
        CurrencyMgr::Instance().LoadingData(0, false);
        p().LoadingData(1, false);
    }
    // The highest level reached, as a save would hold it.
    void reach(int u) {
        s->prefs().setInt("Key_Vantorix_MaxUnlockPlaneLevel", u);
        s->prefs().setInt("Key_Vantorix_CurPlaneLevel", u);
        p().LoadingData(1, false);
    }
    int64_t initial(int level) { return s->tables().planes.GetPlaneMergeInfo(level)->initialPrice; }
    std::unique_ptr<GameSession> s = GameSession::forTests();
    PlaneMergeMgr& p() { return PlaneMergeMgr::Instance(); }
};

TEST_F(PlaneMergeTest, PricesRiseWithPurchases) {
    for (int level : {1, 2, 3, 20, 40}) EXPECT_EQ(p().PriceForGold(level), initial(level));
    for (int i = 0; i < 10; ++i) p().BuySuccess(3);
    EXPECT_EQ(p().PriceForGold(3), static_cast<int64_t>(static_cast<double>(std::exp(0.15f * 10.f)) *
                                                        static_cast<double>(initial(3))));
    EXPECT_NEAR(static_cast<double>(p().PriceForGold(3)) / static_cast<double>(initial(3)), 4.48, 0.01);
    EXPECT_FLOAT_EQ(p().percent, 0.15f);
    p().BuySuccess(1);
    EXPECT_EQ(p().PriceForGold(1),
              static_cast<int64_t>(static_cast<double>(std::exp(0.1f)) * static_cast<double>(initial(1))));
    // The counts are saved, one per level, each with its ";".
    const std::string saved = s->prefs().getString("Key_Vantorix_PayNumber");
    EXPECT_EQ(saved.substr(0, 9), "1;0;10;0;");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), ';'), 40);
}

// Growth stops at the price ceiling: prices never fall, the last one below it follows the formula, and
// with every level at the ceiling the quick buy offers its highest candidate, which a player holding the
// most coins there are can pay.
TEST_F(PlaneMergeTest, PriceGrowthStopsAtItsCeiling) {
    reach(40);
    for (int level : {1, 3, 36, 40}) {
        SCOPED_TRACE(level);
        int64_t last = 0;
        int firstCapped = -1;
        for (int n = 0; n <= 3000; ++n) {
            const int64_t price = p().PriceForGold(level);
            ASSERT_GE(price, last) << n;
            ASSERT_LE(price, kMaxPrice) << n;
            if (price == kMaxPrice && firstCapped < 0) firstCapped = n;
            last = price;
            p().BuySuccess(level);
        }
        ASSERT_GT(firstCapped, 0);  // the base price itself is below the ceiling
        const float rate = level <= 2 ? 0.1f : 0.15f;
        const double before = static_cast<double>(std::exp(rate * static_cast<float>(firstCapped - 1))) *
                              static_cast<double>(initial(level));
        EXPECT_LT(before, static_cast<double>(kMaxPrice));
    }
    std::string counts;
    for (int level = 1; level <= 40; ++level) counts += "200;";
    s->prefs().setString("Key_Vantorix_PayNumber", counts);
    p().LoadingData(1, false);
    int level = 0;
    EXPECT_EQ(p().BuyPlaneOptimalSolution(level), kMaxPrice);
    EXPECT_EQ(level, 36);
    s->prefs().setString(CurrencyMgr::Key_Vantorix_GoldNumber, std::to_string(kMaxCount));
    CurrencyMgr::Instance().LoadingData(0, false);
    EXPECT_TRUE(p().IsEnoughGold());
}

TEST_F(PlaneMergeTest, HowEachLevelIsSold) {
    using B = BuyPlaneType;
    struct Case {
        int u;
        std::vector<B> levels1to11;
    };
    const std::vector<Case> cases = {
        {5,
         {B::Gold, B::Gold, B::Gold, B::Vedio, B::Jewel, B::NotUnLock, B::NotUnLock, B::NotUnLock,
          B::NotUnLock, B::NotUnLock, B::NotUnLock}},
        {7,
         {B::Gold, B::Gold, B::Gold, B::Vedio, B::Jewel, B::Jewel, B::NotBuy, B::NotUnLock, B::NotUnLock,
          B::NotUnLock, B::NotUnLock}},
        {10,
         {B::Gold, B::Gold, B::Gold, B::Gold, B::Gold, B::Vedio, B::Jewel, B::Jewel, B::NotBuy, B::NotBuy,
          B::NotUnLock}},
    };
    for (const Case& c : cases) {
        reach(c.u);
        for (int level = 1; level <= 11; ++level)
            EXPECT_EQ(p().GetBuyPlaneType(level), c.levels1to11[static_cast<size_t>(level - 1)])
                << "u=" << c.u << " level=" << level;
    }
}

TEST_F(PlaneMergeTest, GemPricesDoubleFromLevelTwelve) {
    reach(15);  // levels 12 and 13 are sold for gems
    // An output of GetPlanePrice. It starts as Gold so that the Jewel seen below must have been
    // written by the call.
    CurrencyType pay = CurrencyType::Gold;
    const auto& planes = s->tables().planes;
    EXPECT_EQ(p().GetPlanePrice(12, pay), 2 * planes.GetPlaneMergeInfo(12)->buyJewelNum);
    EXPECT_EQ(pay, CurrencyType::Jewel);
    reach(14);  // 11 is a gem level now
    EXPECT_EQ(p().GetPlanePrice(11, pay), planes.GetPlaneMergeInfo(11)->buyJewelNum);
    EXPECT_EQ(p().GetPlanePrice(3, pay), initial(3));
    EXPECT_EQ(pay, CurrencyType::Gold);
}

TEST_F(PlaneMergeTest, QuickBuyPicksTheBestValuePerLevelOnePlane) {
    int level = 0;
    // Returns the price and hands the chosen level back through its argument.
    EXPECT_EQ(p().BuyPlaneOptimalSolution(level), initial(1));
    EXPECT_EQ(level, 1);
    reach(20);
    p().BuyPlaneOptimalSolution(level);
    EXPECT_GE(level, 10);
    EXPECT_LE(level, 16);
    // Buying the chosen level raises its price until another level is the better value.
    int first = level;
    for (int i = 0; i < 30; ++i) p().BuySuccess(first);
    p().BuyPlaneOptimalSolution(level);
    EXPECT_NE(level, first);
}

TEST_F(PlaneMergeTest, TiesGoToTheLowerLevel) {
    // Level 2 at exactly twice level 1's price is the same value per level-1 plane.
    auto& planes = s->tables().planes;
    const int64_t one = initial(1);
    // These writes go into the table itself, so the old prices are kept and put back at the end.
    auto* info2 = const_cast<PlaneMergeInfo*>(planes.GetPlaneMergeInfo(2));
    const int64_t keep = info2->initialPrice;
    info2->initialPrice = 2 * one;
    reach(3);
    auto* info3 = const_cast<PlaneMergeInfo*>(planes.GetPlaneMergeInfo(3));
    const int64_t keep3 = info3->initialPrice;
    // A level 3 plane stands for four level 1 planes, so now all three levels cost the same per
    // level 1 plane and only the tie rule decides.
    info3->initialPrice = 4 * one;
    int level = 0;
    p().BuyPlaneOptimalSolution(level);
    EXPECT_EQ(level, 1);
    info2->initialPrice = keep;
    info3->initialPrice = keep3;
}

TEST_F(PlaneMergeTest, BoxTryOutAndLevelUpTargets) {
    const std::vector<std::pair<int, int>> boxes = {{1, 1}, {5, 1},  {6, 2},  {8, 2},
                                                    {9, 3}, {12, 4}, {15, 5}, {30, 20}};
    for (auto [u, box] : boxes) {
        reach(u);
        EXPECT_EQ(p().GetCurAirBoxLevel(), box) << u;
    }
    for (auto [u, tryout] : std::vector<std::pair<int, int>>{{10, 13}, {38, 40}, {39, 40}, {40, 40}}) {
        reach(u);
        EXPECT_EQ(p().TryOutPlaneLevel(), tryout) << u;
    }
    reach(20);
    EXPECT_EQ(p().CalculateTargetPlaneLevel(15), 17);  // u-6..u-4 → u-3
    EXPECT_EQ(p().CalculateTargetPlaneLevel(18), 19);  // near the top → one up
    for (int i = 0; i < 50; ++i) {
        const int a = p().CalculateTargetPlaneLevel(13);  // u-7 → 16 or 17
        EXPECT_TRUE(a == 16 || a == 17) << a;
        const int b = p().CalculateTargetPlaneLevel(5);  // far below → 8, 9 or 10
        EXPECT_TRUE(b >= 8 && b <= 10) << b;
    }
    reach(40);
    EXPECT_EQ(p().CalculateTargetPlaneLevel(40), 40);  // never past the catalogue
}

TEST_F(PlaneMergeTest, IncomeIsTheBoardsProductionOverFive) {
    MergeMgr::Instance().LoadingData(false);
    const int64_t one = p().GetPlaneProductGoldNumber(1);
    EXPECT_GE(one / 5, 1) << "a lone level-1 plane must earn something";
    EXPECT_EQ(p().TotalGoldEarning(), one / 5);
    MergeMgr::Instance().RecordPlaneList({1, 3, -5, 0});
    // The box and the empty slot earn nothing. The sum is divided once, after adding: productions
    // of 7 and 8 would give 15 / 5 = 3, while dividing each first would give 2.
    EXPECT_EQ(p().TotalGoldEarning(), (one + p().GetPlaneProductGoldNumber(3)) / 5);
}

TEST_F(PlaneMergeTest, UnlockStoresBothLevels) {
    p().UnlockNewPlane();
    EXPECT_EQ(p().GetMaxUnlockLevel(), 2);
    EXPECT_EQ(p().GetCurPlaneLevel(), 2);
    EXPECT_EQ(s->prefs().getInt("Key_Vantorix_MaxUnlockPlaneLevel"), 2);
    // The plane in use can go back below the highest level reached.
    p().SwitchPlane(1);
    EXPECT_EQ(s->prefs().getInt("Key_Vantorix_CurPlaneLevel"), 1);
}

TEST_F(PlaneMergeTest, TestModeSetsBothLevelsWithoutWriting) {
    p().LoadingData(15, true);
    EXPECT_EQ(p().GetCurPlaneLevel(), 15);
    EXPECT_EQ(p().GetMaxUnlockLevel(), 15);
    // Also shows that the ordinary load in SetUp wrote no key.
    EXPECT_FALSE(s->prefs().hasKey("Key_Vantorix_MaxUnlockPlaneLevel"));
}

TEST_F(PlaneMergeTest, BadPayCountsKeepTheirPlace) {
    s->prefs().setString("Key_Vantorix_PayNumber", "3;x;5;");
    p().LoadingData(1, false);
    EXPECT_EQ(p().payCount(1), 3);
    // The unreadable piece counts as 0 but still takes up level 2; dropping it would hand level
    // 3's count to level 2.
    EXPECT_EQ(p().payCount(2), 0);
    EXPECT_EQ(p().payCount(3), 5);
    EXPECT_EQ(p().payNumList().size(), 40u);  // padded for the levels the save did not know
}

TEST_F(PlaneMergeTest, IconsOutsideTheListLogAndGiveNothing) {
    // Stops the test here if there is no list, since the next line dereferences it.
    ASSERT_NE(p().planeIconListConfig, nullptr);
    EXPECT_EQ(*p().planeIconListConfig->GetPlaneIcon(1), "plane_1");
    s->recentLog.clear();
    // Icons are numbered from 1 to 40, so 41 and 0 are the nearest misses on each side, with one
    // log entry for each.
    EXPECT_EQ(p().planeIconListConfig->GetPlaneIcon(41), nullptr);
    EXPECT_EQ(p().planeIconListConfig->GetPlaneIcon(0), nullptr);
    EXPECT_EQ(s->recentLog.size(), 2u);
}

}  // namespace
}  // namespace vx
