// What the airfield sells, without a screen: each purchase pays, places and counts in one commit, or
// changes nothing and says why.
#include "merge/purchases.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/currency_mgr.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "engine/store/prefs_store.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "support/commits.h"

namespace vx {
namespace {

using purchase::Outcome;

class PurchasesTest : public ::testing::Test {
protected:
    void start(const std::string& board, int64_t gold, int64_t gems, int reached = 3) {
        crateSub.reset();
        boughtSub.reset();
        crates.clear();
        bought.clear();
        s.reset();
        s = GameSession::forTests();
        s->prefs().setString(MergeMgr::Key_Vantorix_MergeInfo, board);
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, reached);
        s->prefs().setString(CurrencyMgr::Key_Vantorix_GoldNumber, std::to_string(gold));
        s->prefs().setString(CurrencyMgr::Key_Vantorix_JewelNumber, std::to_string(gems));
        CurrencyMgr::Instance().LoadingData(0, false);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        GameNotices& n = GameNotices::Instance();
        crateSub =
            n.crateOrdered.subscribe([this](int level, AirBoxType t) { crates.emplace_back(level, t); });
        boughtSub = n.planeBought.subscribe([this](int level) { bought.push_back(level); });
        commits0 = commits();
    }
    void TearDown() override {
        crateSub.reset();
        boughtSub.reset();
    }
    uint64_t commits() { return test::commits(*s); }
    uint64_t made() { return commits() - commits0; }
    std::string stored() const { return s->prefs().getString(MergeMgr::Key_Vantorix_MergeInfo); }
    int64_t gold() const { return CurrencyMgr::Instance().GetGold(); }
    int64_t gems() const { return CurrencyMgr::Instance().GetJewel(); }
    int fastBuys() const { return s->prefs().getInt(purchase::Key_Corvane_FastBuyTimes, 0); }

    std::unique_ptr<GameSession> s;
    Subscription crateSub, boughtSub;
    std::vector<std::pair<int, AirBoxType>> crates;
    std::vector<int> bought;
    uint64_t commits0 = 0;
};

TEST_F(PurchasesTest, TheShopSellsACrateOnlyWithRoomAndTheMoney) {
    struct Case {
        const char* what;
        const char* board;
        CurrencyType pay;
        int64_t price;
        Outcome outcome;
    };
    const Case cases[] = {
        {"for coins", "1;0;0;0;", CurrencyType::Gold, 800, Outcome::Bought},
        {"for gems", "1;0;0;0;", CurrencyType::Jewel, 20, Outcome::Bought},
        {"coins short", "1;0;0;0;", CurrencyType::Gold, 1001, Outcome::Short},
        {"gems short", "1;0;0;0;", CurrencyType::Jewel, 21, Outcome::Short},
        {"a full board, money or not", "1;2;3;-1;", CurrencyType::Gold, 10, Outcome::BoardFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.board, 1000, 20);
        EXPECT_EQ(purchase::ShopCrate(2, c.pay, c.price), c.outcome);
        const bool paid = c.outcome == Outcome::Bought;
        EXPECT_EQ(gold(), 1000 - (paid && c.pay == CurrencyType::Gold ? c.price : 0));
        EXPECT_EQ(gems(), 20 - (paid && c.pay == CurrencyType::Jewel ? c.price : 0));
        const std::vector<std::pair<int, AirBoxType>> crate{{2, AirBoxType::ShopBox}};
        EXPECT_EQ(crates, paid ? crate : decltype(crates){});
        EXPECT_EQ(bought, paid ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(made(), paid ? 1u : 0u);
    }
}

TEST_F(PurchasesTest, AWatchedShopVideoOrdersAVideoCrate) {
    start("1;0;0;0;", 0, 0);
    purchase::VideoCrate(4);
    EXPECT_EQ(crates, (decltype(crates){{4, AirBoxType::VedioBuyBox}}));
    EXPECT_TRUE(bought.empty());
}

TEST_F(PurchasesTest, AQuickBuyPlacesThePlaneAndTheSixthMayBecomeTheOffer) {
    struct Case {
        const char* what;
        const char* board;
        int64_t price;
        int reached, buysBefore;
        bool offerReady;
        Outcome outcome;
        const char* after;
        int buysAfter;
    };
    const Case cases[] = {
        {"a plane on the first free slot", "1;0;2;0;", 900, 3, 0, true, Outcome::Bought, "1;2;2;0;", 1},
        {"coins short", "1;0;0;0;", 1001, 3, 0, true, Outcome::Short, "1;0;0;0;", 0},
        {"a full board", "1;2;3;4;", 10, 3, 0, true, Outcome::BoardFull, "1;2;3;4;", 0},
        {"the sixth, the offer ready, level 8 reached", "8;0;0;0;", 10, 8, 5, true, Outcome::Offer,
         "8;0;0;0;", 0},
        {"the sixth, the offer not ready", "8;0;0;0;", 10, 8, 5, false, Outcome::Bought, "8;2;0;0;", 6},
        {"the sixth below level 8", "7;0;0;0;", 10, 7, 5, true, Outcome::Bought, "7;2;0;0;", 6},
        {"the fifth", "8;0;0;0;", 10, 8, 4, true, Outcome::Bought, "8;2;0;0;", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.board, 1000, 0, c.reached);
        s->prefs().setInt(purchase::Key_Corvane_FastBuyTimes, c.buysBefore);
        commits0 = commits();
        const purchase::QuickBuy r = purchase::FastBuy(2, c.price, c.offerReady);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(fastBuys(), c.buysAfter);
        const bool paid = c.outcome == Outcome::Bought || c.outcome == Outcome::Offer;
        EXPECT_EQ(gold(), 1000 - (paid ? c.price : 0));
        EXPECT_EQ(made(), paid ? 1u : 0u);
        const bool placed = c.outcome == Outcome::Bought;
        EXPECT_EQ(r.slot, placed ? 1 : -1);
        EXPECT_EQ(PlaneMergeMgr::Instance().payCount(2), placed ? 1 : 0);
        EXPECT_EQ(bought, placed ? std::vector<int>{2} : std::vector<int>{});
    }
}

TEST_F(PurchasesTest, APlaneHandedBackToAFullBoardWaitsAsACrate) {
    start("1;2;3;4;", 0, 0);
    EXPECT_EQ(purchase::PlaceBoughtPlane(5), -1);
    EXPECT_EQ(stored(), "1;2;3;4;");
    EXPECT_EQ(crates, (decltype(crates){{5, AirBoxType::ShopBox}}));
    start("1;0;3;0;", 0, 0);
    EXPECT_EQ(purchase::PlaceBoughtPlane(5), 1);
    EXPECT_EQ(stored(), "1;5;3;0;");
    EXPECT_TRUE(crates.empty());
    EXPECT_EQ(made(), 1u);
}

TEST_F(PurchasesTest, ATimePropTradesGemsForCoinsOrNothing) {
    start("1;0;0;0;", 100, 30);
    EXPECT_FALSE(purchase::TimeProp(31, 5000));
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(gems(), 30);
    EXPECT_EQ(made(), 0u);
    EXPECT_TRUE(purchase::TimeProp(30, 5000));
    EXPECT_EQ(gold(), 5100);
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(made(), 1u);
}

TEST_F(PurchasesTest, TheNewPlanesGemsArePaidTheirMultipleInOneCommit) {
    start("1;0;0;0;", 0, 0);
    const int64_t one = PlaneMergeMgr::Instance().UnlockReward(5);
    ASSERT_GT(one, 0);
    EXPECT_EQ(PlaneMergeMgr::Instance().UnlockReward(5, 2), 2 * one);
    EXPECT_EQ(PlaneMergeMgr::Instance().PayUnlockReward(5, 2), 2 * one);
    EXPECT_EQ(gems(), 2 * one);
    EXPECT_EQ(made(), 1u);
    EXPECT_EQ(PlaneMergeMgr::Instance().PayUnlockReward(99, 1), 0);  // outside the catalogue
    EXPECT_EQ(gems(), 2 * one);
}

}  // namespace
}  // namespace vx
