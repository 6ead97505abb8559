// The managers read damaged saves as the game could have written them: a board keeps its open slots,
// a balance is never below zero, a boost never lasts for ever; each is logged once and the save kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "support/log_lines.h"

namespace vx {
namespace {

using test::errorLines;

TEST(StoredValues, ADamagedBoardKeepsTheOpenSlotsOfItsVacancyCount) {
    struct Case {
        std::string stored;
        std::vector<int> board;
    };
    const std::vector<Case> cases = {
        {"garbage", std::vector<int>(12, 0)},
        {"3;x;", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"41;-41;2;", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // no plane above level 40
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto s = GameSession::forTests();
        s->prefs().setInt(MergeMgr::Key_Corvane_CurVacancyNum, 12);
        s->prefs().setString(MergeMgr::Key_Vantorix_MergeInfo, c.stored);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        EXPECT_EQ(MergeMgr::Instance().GetPlaneList(), c.board);
        EXPECT_EQ(errorLines(*s), 1u);
        EXPECT_EQ(s->prefs().getString(MergeMgr::Key_Vantorix_MergeInfo), c.stored);
    }
}

TEST(StoredValues, ABalanceBelowZeroReadsAsTheStartAmount) {
    for (const char* stored : {"-1", "-9223372036854775808"}) {
        SCOPED_TRACE(stored);
        auto s = GameSession::forTests();
        s->prefs().setString(CurrencyMgr::Key_Vantorix_GoldNumber, stored);
        s->prefs().setString(CurrencyMgr::Key_Vantorix_JewelNumber, stored);
        CurrencyMgr::Instance().LoadingData(0, false);
        EXPECT_EQ(CurrencyMgr::Instance().GetGold(), 1500);
        EXPECT_EQ(CurrencyMgr::Instance().Get(CurrencyType::Jewel), 0);
        EXPECT_EQ(errorLines(*s), 2u);
        EXPECT_EQ(s->prefs().getString(CurrencyMgr::Key_Vantorix_GoldNumber), stored);
    }
}

TEST(StoredValues, ABoostBeyondAnyPrizeIsOff) {
    auto s = GameSession::forTests();
    s->prefs().setFloat(EarningMgr::Key_FiveMultipleEarningTime, 1e26f);
    s->prefs().setFloat(EarningMgr::Key_OnLineAddSpeedTime, 120.f);
    EarningMgr& e = EarningMgr::Instance();  // reads its boosts as it comes alive
    EXPECT_FALSE(e.IsFiveMultipleEarning());
    EXPECT_FLOAT_EQ(e.addSpeedTime, 120.f);
    EXPECT_EQ(errorLines(*s), 1u);
    EXPECT_EQ(s->prefs().getFloat(EarningMgr::Key_FiveMultipleEarningTime), 1e26f);
}

}  // namespace
}  // namespace vx
