#include <gtest/gtest.h>

#include "core/count_limits.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"

namespace vx {
namespace {

class CurrencyTest : public ::testing::Test {
protected:
    std::unique_ptr<GameSession> s = GameSession::forTests();
    CurrencyMgr& c() { return CurrencyMgr::Instance(); }
};

TEST_F(CurrencyTest, FreshDeviceStartsWithTheStartCoins) {
    c().LoadingData(1000000, false);
    // The first argument of LoadingData matters only when the flag is true; here a million is
    // passed and the gems still start at 0.
    EXPECT_EQ(c().GetGold(), 1500);
    EXPECT_EQ(c().GetJewel(), 0);
    EXPECT_EQ(c().GetBoxKey(), 0);
    EXPECT_FALSE(s->prefs().hasKey("Key_Vantorix_GoldNumber"));  // reading writes nothing
}

TEST_F(CurrencyTest, TestModeReplacesGemsWithoutWriting) {
    s->prefs().setString("Key_Vantorix_JewelNumber", "12");
    c().LoadingData(1000000, true);
    EXPECT_EQ(c().GetJewel(), 1000000);
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_JewelNumber"), "12");
    c().AddCurrency(CurrencyType::Jewel, 1);
    // The first change saves the replaced count plus one, so the stored 12 is lost from here on.
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_JewelNumber"), "1000001");
}

TEST_F(CurrencyTest, KeysStopAtThree) {
    c().LoadingData(0, false);
    c().AddCurrency(CurrencyType::BoxKey, 2);
    c().AddCurrency(CurrencyType::BoxKey, 2);
    // 2 + 2 would be 4 but is held at 3, in memory and in the save. Below, 3 - 5 is held at 0.
    EXPECT_EQ(c().GetBoxKey(), 3);
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_BoxKeyNumber"), "3");
    c().AddCurrency(CurrencyType::BoxKey, -5);
    EXPECT_EQ(c().GetBoxKey(), 0);
}

TEST_F(CurrencyTest, SpendingExactlyAllSucceedsAndMoreFails) {
    c().LoadingData(0, false);
    int notices = 0;
    auto sub = c().OnCurrencyRefresh.subscribe([&] { ++notices; });
    // One coin more than the 1500 at the start: a refused purchase must neither change the count
    // nor send a notice.
    EXPECT_FALSE(c().SpendCurrency(CurrencyType::Gold, 1501));
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(c().SpendCurrency(CurrencyType::Gold, 1500));
    EXPECT_EQ(c().GetGold(), 0);
    EXPECT_EQ(notices, 1);
    c().AddCurrency(CurrencyType::Gold, 0);  // nothing at all
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_GoldNumber"), "0");
}

TEST_F(CurrencyTest, BuyAnswersThroughTheCallbackBeforeReturning) {
    c().LoadingData(0, false);
    std::vector<bool> answers;
    ExpendMgr::Instance().Buy(CurrencyType::Gold, 1000, [&](bool ok) { answers.push_back(ok); });
    ExpendMgr::Instance().Buy(CurrencyType::Gold, 1000, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(c().GetGold(), 500);
}

TEST_F(CurrencyTest, UnreadableCountFallsBackAndKeepsTheSave) {
    s->prefs().setString("Key_Vantorix_GoldNumber", "abc");
    s->prefs().setString("Key_Vantorix_JewelNumber", "77");
    s->recentLog.clear();
    c().LoadingData(0, false);
    EXPECT_EQ(c().GetGold(), 1500);
    EXPECT_EQ(c().GetJewel(), 77);
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_GoldNumber"), "abc");
    ASSERT_EQ(s->recentLog.size(), 1u);
    EXPECT_NE(s->recentLog.front().find("Key_Vantorix_GoldNumber"), std::string::npos);
}

TEST_F(CurrencyTest, HugeCountsDoNotWrapAround) {
    s->prefs().setString("Key_Vantorix_GoldNumber", "9223372036854775800");
    c().LoadingData(0, false);
    c().AddCurrency(CurrencyType::Gold, 100);
    EXPECT_EQ(c().GetGold(), kMaxCount);
}

// Every way coins and gems come in stops at the ceiling, and what is held there can still be spent.
TEST_F(CurrencyTest, CreditsStopAtTheCeiling) {
    struct Case {
        CurrencyType type;
        bool passive;  // the planes' own income rather than a prize or a sale
        int64_t held, credit, after;
    };
    const Case cases[] = {
        {CurrencyType::Gold, false, 0, INT64_MAX, kMaxCount},
        {CurrencyType::Gold, false, kMaxCount - 5, 5, kMaxCount},
        {CurrencyType::Gold, false, kMaxCount - 5, 6, kMaxCount},
        {CurrencyType::Gold, false, kMaxCount - 5, 4, kMaxCount - 1},
        {CurrencyType::Gold, false, kMaxCount, 1, kMaxCount},
        {CurrencyType::Gold, true, kMaxCount - 10, 77100000000000, kMaxCount},
        {CurrencyType::Gold, true, kMaxCount, INT64_MAX, kMaxCount},
        {CurrencyType::Jewel, false, kMaxCount - 1, 20, kMaxCount},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.held) + " + " + std::to_string(k.credit));
        const std::string key(k.type == CurrencyType::Gold ? CurrencyMgr::Key_Vantorix_GoldNumber
                                                           : CurrencyMgr::Key_Vantorix_JewelNumber);
        s->prefs().setString(key, std::to_string(k.held));
        c().LoadingData(0, false);
        if (k.passive)
            c().AddPassiveGold(k.credit);
        else
            c().AddCurrency(k.type, k.credit);
        s->prefs().flush();
        EXPECT_EQ(c().Get(k.type), k.after);
        EXPECT_EQ(s->prefs().getString(key), std::to_string(k.after));
        EXPECT_TRUE(c().SpendCurrency(k.type, kMaxPrice));
        EXPECT_EQ(c().Get(k.type), k.after - kMaxPrice);
    }
}

}  // namespace
}  // namespace vx
