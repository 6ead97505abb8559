// The board's commands without a scene: a drop, a sale and a crate opening decide, save in one commit and
// say what happened.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/config/plane_merge_config.h"
#include "core/currency_mgr.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "engine/store/prefs_store.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "support/commits.h"

namespace vx {
namespace {

class BoardDropTest : public ::testing::Test {
protected:
    void start(const std::string& board, int reached, int open) {
        mergedSub.reset();
        changedSub.reset();
        unlockedSub.reset();
        merged.clear();
        unlocked.clear();
        changes = 0;
        s.reset();
        s = GameSession::forTests();
        s->prefs().setString(MergeMgr::Key_Vantorix_MergeInfo, board);
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, reached);
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_CurPlaneLevel, 1);
        s->prefs().setInt(MergeMgr::Key_Corvane_CurVacancyNum, open);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        GameNotices& n = GameNotices::Instance();
        mergedSub = n.planesMerged.subscribe([this](int level) { merged.push_back(level); });
        changedSub = n.boardChanged.subscribe([this] { ++changes; });
        unlockedSub = n.planeUnlocked.subscribe([this](int level) { unlocked.push_back(level); });
        commits0 = commits();
    }
    uint64_t commits() { return test::commits(*s); }
    std::string stored() const { return s->prefs().getString(MergeMgr::Key_Vantorix_MergeInfo); }
    int reached() const { return s->prefs().getInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel); }

    void TearDown() override {
        mergedSub.reset();
        changedSub.reset();
        unlockedSub.reset();
    }

    std::unique_ptr<GameSession> s;
    Subscription mergedSub, changedSub, unlockedSub;
    std::vector<int> merged, unlocked;
    int changes = 0;
    uint64_t commits0 = 0;
};

TEST_F(BoardDropTest, ADropIsDecidedAndSavedInOneCommit) {
    struct Case {
        const char* what;
        const char* board;
        int reached, open, from, to;
        MergeMethods method;
        const char* after;  // the saved board
        int level;          // the plane left on the target
        bool unlocked, slotOpened;
        int reachedAfter, openAfter;
    };
    using M = MergeMethods;
    const Case cases[] = {
        {"a merge of a level reached", "3;3;0;0;", 4, 4, 0, 1, M::Combie, "0;4;0;0;", 4, false, false, 4, 4},
        {"a swap", "5;2;0;0;", 5, 4, 0, 1, M::Exchange, "2;5;0;0;", 5, false, false, 5, 4},
        {"a move", "5;2;0;0;", 5, 4, 1, 3, M::Move, "5;0;0;2;", 2, false, false, 5, 4},
        {"the slot it came from", "3;3;0;0;", 3, 4, 0, 0, M::None, "3;3;0;0;", 0, false, false, 3, 4},
        {"onto a crate", "3;-3;0;0;", 3, 4, 0, 1, M::None, "3;-3;0;0;", 0, false, false, 3, 4},
        {"a crate dragged", "-3;3;0;0;", 3, 4, 0, 1, M::None, "-3;3;0;0;", 0, false, false, 3, 4},
        {"a slot not open yet", "3;3;0;0;", 3, 4, 0, 4, M::None, "3;3;0;0;", 0, false, false, 3, 4},
        {"two top planes", "40;40;0;0;", 40, 4, 0, 1, M::None, "40;40;0;0;", 0, false, false, 40, 4},
        {"the first of a level opens a slot", "2;2;1;0;", 2, 4, 0, 1, M::Combie, "0;3;1;0;0;", 3, true, true,
         3, 5},
        {"the first of a level that opens none", "3;3;0;0;0;", 3, 5, 1, 0, M::Combie, "4;0;0;0;0;", 4, true,
         false, 4, 5},
        {"a full airfield opens no more", "11;11;0;0;0;0;0;0;0;0;0;0;", 11, 12, 0, 1, M::Combie,
         "0;12;0;0;0;0;0;0;0;0;0;0;", 12, true, false, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.board, c.reached, c.open);
        const DropResult r = MergeMgr::Instance().Drop(c.from, c.to);
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(r.unlocked, c.unlocked);
        EXPECT_EQ(r.slotOpened, c.slotOpened);
        EXPECT_EQ(reached(), c.reachedAfter);
        EXPECT_EQ(s->prefs().getInt(MergeMgr::Key_Corvane_CurVacancyNum), c.openAfter);
        const std::string after = c.after;
        EXPECT_EQ(MergeMgr::Instance().GetPlaneList().size(),
                  static_cast<size_t>(std::count(after.begin(), after.end(), ';')));
        const bool changed = c.method != M::None;
        if (changed) {
            EXPECT_EQ(r.level, c.level);
            EXPECT_EQ(r.from, c.from);
            EXPECT_EQ(r.to, c.to);
        }
        // Everything the drop changed, the unlock and its slot included, is one commit; a refusal none.
        EXPECT_EQ(commits() - commits0, changed ? 1u : 0u);
        // The crate queue hears of the room the drop made, and then of the unlock's new slot.
        EXPECT_EQ(changes, changed ? (c.slotOpened ? 2 : 1) : 0);
        EXPECT_EQ(merged, c.method == M::Combie ? std::vector<int>{c.level} : std::vector<int>{});
        // The unlock is saved here; the board tells the game of it when it shows the new plane.
        EXPECT_TRUE(unlocked.empty());
        if (c.unlocked) {
            EXPECT_EQ(PlaneMergeMgr::Instance().GetCurPlaneLevel(), c.level);
            // Whether the tip of the new level shows a slot is what the drop decided, not what is left.
            EXPECT_EQ(MergeMgr::Instance().OpenedSlotAt(c.level), c.slotOpened);
        }
    }
}

TEST_F(BoardDropTest, NothingIsLeftForStartUpToRepairAfterAnUnlockingDrop) {
    start("2;2;1;0;", 2, 4);
    MergeMgr::Instance().Drop(0, 1);
    EXPECT_EQ(MergeMgr::Instance().CompleteCutShortUnlocks(), 0);
    EXPECT_EQ(reached(), 3);
}

TEST_F(BoardDropTest, ASalePaysTheBasePriceOnceInTheCommitThatEmptiesTheSlot) {
    struct Case {
        const char* what;
        int slot;
        bool sells;
        const char* after;
    };
    const Case cases[] = {
        {"a plane", 0, true, "0;-3;0;0;"},
        {"a crate", 1, false, "5;-3;0;0;"},
        {"an empty slot", 2, false, "5;-3;0;0;"},
        {"off the board", 7, false, "5;-3;0;0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("5;-3;0;0;", 5, 4);
        PlaneMergeMgr::Instance().BuySuccess(5);  // bought planes cost more; the sale pays the base price
        commits0 = commits();
        const int64_t gold = CurrencyMgr::Instance().GetGold();
        const int64_t base = PlaneMergeMgr::Instance().GetPlaneMergeInfo(5)->initialPrice;
        const int64_t paid = MergeMgr::Instance().Sell(c.slot);
        EXPECT_EQ(paid, c.sells ? base : 0);
        EXPECT_EQ(CurrencyMgr::Instance().GetGold(), gold + paid);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(commits() - commits0, c.sells ? 1u : 0u);
        EXPECT_EQ(changes, c.sells ? 1 : 0);
    }
}

TEST_F(BoardDropTest, ACrateOpensIntoItsPlaneOnlyWhereThereIsACrate) {
    start("5;-3;0;0;", 5, 4);
    EXPECT_FALSE(MergeMgr::Instance().OpenCrate(0));
    EXPECT_FALSE(MergeMgr::Instance().OpenCrate(2));
    EXPECT_FALSE(MergeMgr::Instance().OpenCrate(9));
    EXPECT_EQ(stored(), "5;-3;0;0;");
    EXPECT_TRUE(MergeMgr::Instance().OpenCrate(1));
    EXPECT_EQ(stored(), "5;3;0;0;");
    EXPECT_FALSE(MergeMgr::Instance().OpenCrate(1));
}

TEST_F(BoardDropTest, AFreeCrateIsHandedOnInOneCommitOnlyWhileTheBoardHasRoom) {
    start("1;0;0;0;", 1, 4);
    int earned = 0;
    // The queue's side, as the game wires it: the crate lands at once.
    Subscription queue = GameNotices::Instance().freeCrateEarned.subscribe([&] {
        ++earned;
        int slot = 0;
        MergeMgr::Instance().AddPlane(-1, slot, true);
        s->prefs().setString("Key_Vantorix_AirBoxList", "");
    });
    for (int i = 0; i < 5; ++i) MergeMgr::Instance().EarnFreeCrate();
    EXPECT_EQ(earned, 3);
    EXPECT_EQ(stored(), "1;-1;-1;-1;");
    EXPECT_EQ(commits() - commits0, 3u);
    EXPECT_FALSE(MergeMgr::Instance().EarnFreeCrate());
}

TEST_F(BoardDropTest, CratesLeftFromTheLastRunOpenAndAreSavedWithTheNextChange) {
    start("5;-2;0;0;", 5, 4);
    MergeMgr::Instance().OpenLeftCrates();
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList(), (std::vector<int>{5, 2, 0, 0}));
    EXPECT_EQ(stored(), "5;-2;0;0;");
    EXPECT_EQ(MergeMgr::Instance().Drop(1, 2).method, MergeMethods::Move);
    EXPECT_EQ(stored(), "5;0;2;0;");
}

}  // namespace
}  // namespace vx
