#include "merge/merge_mgr.h"

#include <gtest/gtest.h>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "merge/plane_merge_mgr.h"

namespace vx {
namespace {

class MergeMgrTest : public ::testing::Test {
protected:
    void SetUp() override { PlaneMergeMgr::Instance().LoadingData(1, false); }
    // Built together with the fixture, so the session already exists when SetUp loads from it.
    std::unique_ptr<GameSession> s = GameSession::forTests();
    MergeMgr& m() { return MergeMgr::Instance(); }
};

TEST_F(MergeMgrTest, FirstBoardIsStoredAtOnce) {
    m().LoadingData(false);
    EXPECT_EQ(m().GetPlaneList(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_MergeInfo"), "1;0;0;0;");
}

TEST_F(MergeMgrTest, PlaneTestOpensTwelveSlots) {
    m().LoadingData(true);
    EXPECT_EQ(m().GetPlaneList().size(), 12u);
    EXPECT_EQ(m().GetPlaneList()[0], 1);
}

TEST_F(MergeMgrTest, StoredListKeepsItsLengthAndBadPiecesBecomeEmpty) {
    s->prefs().setString("Key_Vantorix_MergeInfo", "5;3;x;-2;7;");
    s->recentLog.clear();
    m().LoadingData(false);
    // Five stored pieces give five slots, not the usual four. "x" turns into 0 in its own place,
    // so 7 stays in slot 4, and -2 is a valid box; hence only one log entry.
    EXPECT_EQ(m().GetPlaneList(), (std::vector<int>{5, 3, 0, -2, 7}));
    EXPECT_EQ(s->recentLog.size(), 1u);
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_MergeInfo"), "5;3;x;-2;7;");  // not rewritten by a read
}

TEST_F(MergeMgrTest, AddPlaneUsesTheFirstEmptySlotAndCountsPurchases) {
    m().LoadingData(false);
    int refreshes = 0;
    auto sub = m().OnRefreshCorvane.subscribe([&] { ++refreshes; });
    int id = -1;
    m().AddPlane(2, id, false);
    EXPECT_EQ(id, 1);
    // With true as the last argument nothing is counted as bought, so level 4 stays at 0.
    m().AddPlane(-4, id, true);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(PlaneMergeMgr::Instance().payCount(2), 1);
    EXPECT_EQ(PlaneMergeMgr::Instance().payCount(4), 0);
    m().AddPlane(-3, id, false);  // a box placed as a purchase counts for its level
    EXPECT_EQ(PlaneMergeMgr::Instance().payCount(3), 1);
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_MergeInfo"), "1;2;-4;-3;");
    EXPECT_TRUE(m().IsFullVacancy());
    // The board is full: no slot changes, id comes back as 0 and no refresh fires, so four calls
    // after the subscription's first leave the count at 3. Slot 0 has the same id, so
    // IsFullVacancy is what tells a full board.
    m().AddPlane(1, id, false);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(refreshes, 3);
    // The slot a plane leaves is the next one used.
    m().RecordPlaneList({1, 0, -4, -3});
    m().AddPlane(1, id, false);
    EXPECT_EQ(id, 1);
}

TEST_F(MergeMgrTest, SlotsOpenOnlyAtTheUnlockLevels) {
    m().LoadingData(false);
    // True means that reaching the level opens no slot. With 4 slots open, levels 3 and 12 would
    // each open one.
    EXPECT_TRUE(m().IsFullPlaneVacancy(4));
    EXPECT_FALSE(m().IsFullPlaneVacancy(3));
    EXPECT_FALSE(m().IsFullPlaneVacancy(12));
    m().AddPlaneVacancy();
    EXPECT_EQ(m().GetPlaneList().size(), 5u);
    EXPECT_EQ(s->prefs().getInt("Key_Corvane_CurVacancyNum"), 5);
    m().curVacancyNum = 12;
    EXPECT_TRUE(m().IsFullPlaneVacancy(12));
}

TEST_F(MergeMgrTest, AnUnlockCutShortByAKillIsCompletedAtTheNextStart) {
    struct Case {
        const char* board;
        int reachedBefore, reachedAfter;
        size_t slotsAfter;
    };
    // Level 3 opens a slot, level 4 none; a board without a plane above the levels reached is left alone.
    const Case cases[] = {
        {"1;2;0;0;", 1, 2, 4},    {"2;3;0;0;", 2, 3, 5}, {"1;4;0;0;", 1, 4, 5},
        {"3;-6;0;0;0;", 3, 3, 5}, {"2;1;0;0;", 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        auto fresh = GameSession::forTests();
        fresh->prefs().setString("Key_Vantorix_MergeInfo", c.board);
        fresh->prefs().setInt("Key_Vantorix_MaxUnlockPlaneLevel", c.reachedBefore);
        fresh->prefs().setInt("Key_Vantorix_CurPlaneLevel", c.reachedBefore);
        // Each one-digit piece and its ";" take two characters. The minus sign in "3;-6;0;0;0;"
        // drops out in the whole-number division: 11 / 2 = 5 slots.
        fresh->prefs().setInt("Key_Corvane_CurVacancyNum", static_cast<int>(std::string(c.board).size() / 2));
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        // Must follow both loads, as it compares the board with the levels reached. "1;4;0;0;"
        // goes from level 1 to 4 and passes level 3 on the way, so one slot opens.
        MergeMgr::Instance().CompleteCutShortUnlocks();
        EXPECT_EQ(fresh->prefs().getInt("Key_Vantorix_MaxUnlockPlaneLevel"), c.reachedAfter);
        EXPECT_EQ(PlaneMergeMgr::Instance().GetCurPlaneLevel(), c.reachedAfter);
        EXPECT_EQ(MergeMgr::Instance().GetPlaneList().size(), c.slotsAfter);
        EXPECT_EQ(fresh->prefs().getInt("Key_Corvane_CurVacancyNum"), static_cast<int>(c.slotsAfter));
    }
}

TEST_F(MergeMgrTest, AnEmptyListNeverErasesTheBoard) {
    m().LoadingData(false);
    m().RecordPlaneList({});
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_MergeInfo"), "1;0;0;0;");
}

}  // namespace
}  // namespace vx
