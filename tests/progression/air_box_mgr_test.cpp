#include "progression/air_box_mgr.h"

#include <gtest/gtest.h>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "merge/crate_board_answers.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "support/commits.h"

namespace vx {
namespace {

class AirBoxMgrTest : public ::testing::Test {
protected:
    // A board as stored, the highest level reached, and the stored queue; then the managers read them. The
    // board answers the queue as the game connects it.
    void start(const std::string& board, int maxLevel, const std::string& queue) {
        // The board is connected and the strings stored before either manager loads, because
        // loading reads what is stored.
        connectCrateBoard();
        s->prefs().setString(MergeMgr::Key_Vantorix_MergeInfo, board);
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, maxLevel);
        // An empty argument leaves the key absent, which is the state of a save that never had a
        // queue.
        if (!queue.empty()) s->prefs().setString(AirBoxMgr::Key_Vantorix_AirBoxList, queue);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
    }
    std::string board() const { return s->prefs().getString(MergeMgr::Key_Vantorix_MergeInfo); }
    std::string queue() const { return s->prefs().getString(AirBoxMgr::Key_Vantorix_AirBoxList); }

    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(AirBoxMgrTest, AStoredQueueRestoresInOrder) {
    // "5-2" is level 5 with type 2, FreeBox; "6-3" is level 6 with type 3, AirDropBox.
    start("1;2;3;4;", 1, "5-2;6-3;");
    const auto& list = AirBoxMgr::Instance().airBoxList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (AirBoxInfo{5, AirBoxType::FreeBox}));
    EXPECT_EQ(list[1], (AirBoxInfo{6, AirBoxType::AirDropBox}));
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 2);
}

TEST_F(AirBoxMgrTest, AnEmptyOrAbsentQueueIsEmpty) {
    start("1;0;0;0;", 1, "");
    EXPECT_TRUE(AirBoxMgr::Instance().IsNullForList());
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 0);
}

TEST_F(AirBoxMgrTest, UnreadablePiecesAreDroppedWithOneLogLine) {
    // The first and last pieces are good. The eight between them are counted as unreadable; the
    // empty piece in ";;" is not counted.
    start("1;2;3;4;", 1, "5-2;x;7;-3-1;8-9;2-1-4;99-2;0-1;3-;;4-4;");
    // The log is cleared after start(), so the one line expected below comes from asking for the
    // list, which is when the queue is read.
    s->recentLog.clear();
    const auto& list = AirBoxMgr::Instance().airBoxList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (AirBoxInfo{5, AirBoxType::FreeBox}));
    EXPECT_EQ(list[1], (AirBoxInfo{4, AirBoxType::VedioBuyBox}));
    ASSERT_EQ(s->recentLog.size(), 1u);
    EXPECT_NE(s->recentLog.front().find("8 unreadable"), std::string::npos) << s->recentLog.front();
    // The save is not rewritten until the queue changes.
    EXPECT_EQ(queue(), "5-2;x;7;-3-1;8-9;2-1-4;99-2;0-1;3-;;4-4;");
}

TEST_F(AirBoxMgrTest, QueuedCratesLandWhenASlotFreesUpAndTheRestWait) {
    start("3;0;5;0;", 1, "");
    AirBoxMgr& m = AirBoxMgr::Instance();
    // Two of the four crates fill the free second and fourth slots, and the other two stay queued
    // as "2-3;2-3;".
    m.VedioAddAirBox(AirBoxType::AirDropBox);  // four planes of level 2 (the air-box level + 1)
    EXPECT_EQ(board(), "3;-2;5;-2;");
    EXPECT_EQ(m.GetAirBoxNumber(), 2);
    EXPECT_EQ(queue(), "2-3;2-3;");
    EXPECT_EQ(m.GetAirBoxType(), AirBoxType::AirDropBox);
    m.UpdateCreateAirBox();  // nothing free: they wait
    EXPECT_EQ(m.GetAirBoxNumber(), 2);
    // Freeing the first slot makes room for exactly one crate, so one of the two still waits
    // afterwards.
    MergeMgr::Instance().RecordPlaneList({0, -2, 5, -2});
    m.UpdateCreateAirBox();
    EXPECT_EQ(board(), "-2;-2;5;-2;");
    EXPECT_EQ(queue(), "2-3;");
}

TEST_F(AirBoxMgrTest, OnlyShopLandingsCountAsPurchases) {
    start("1;0;0;0;", 1, "");
    AirBoxMgr& m = AirBoxMgr::Instance();
    const int before = PlaneMergeMgr::Instance().payCount(3);
    // The bought crate lands in the second slot and raises the count for level 3. The free crate
    // of the same level lands in the third and must leave the count as it is.
    m.BuyAirBox({3, AirBoxType::ShopBox});
    EXPECT_EQ(PlaneMergeMgr::Instance().payCount(3), before + 1);
    EXPECT_EQ(m.GetAirBoxType(), AirBoxType::ShopBox);
    m.AddAirBox({3, AirBoxType::FreeBox});
    m.UpdateCreateAirBox();
    EXPECT_EQ(PlaneMergeMgr::Instance().payCount(3), before + 1);
    EXPECT_EQ(board(), "1;-3;-3;0;");
}

TEST_F(AirBoxMgrTest, TheFreeCrateNeedsRoomAndIsNeverQueued) {
    start("1;2;3;4;", 6, "");
    AirBoxMgr& m = AirBoxMgr::Instance();
    // On a full board this call does nothing at all, unlike VedioAddAirBox, which queues what does
    // not fit.
    m.AddAirBoxSelf(AirBoxType::FreeBox);
    EXPECT_TRUE(m.IsNullForList());
    EXPECT_EQ(board(), "1;2;3;4;");
    MergeMgr::Instance().RecordPlaneList({1, 0, 3, 4});
    m.AddAirBoxSelf(AirBoxType::FreeBox);
    EXPECT_EQ(board(), "1;-2;3;4;");  // highest level 6: crates hold level 2
    EXPECT_EQ(m.GetAirBoxType(), AirBoxType::FreeBox);
    EXPECT_EQ(queue(), "");
}

TEST_F(AirBoxMgrTest, CratesOfLevelZeroAreRefused) {
    start("1;0;0;0;", 1, "");
    // A crate is written as its level negated, so level 0 could not be told from a free slot.
    AirBoxMgr::Instance().AddAirBox({0, AirBoxType::ShopBox});
    EXPECT_TRUE(AirBoxMgr::Instance().IsNullForList());
}

TEST_F(AirBoxMgrTest, AnAirDropIsPaidAndHandedOutInOneSaveOrRefusedUnhanded) {
    start("1;2;3;4;", 4, "");
    CurrencyMgr& money = CurrencyMgr::Instance();
    money.AddCurrency(CurrencyType::Jewel, 5);
    struct Case {
        int64_t price;
        Refusal refusal;
        int64_t gems;  // held after it
    } cases[] = {
        {AirBoxMgr::kAirDropJewels, Refusal::None, 2},
        {AirBoxMgr::kAirDropJewels, Refusal::NotEnough, 2},
        {0, Refusal::None, 2},  // a watched video paid for it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("price " + std::to_string(c.price) + ", " + std::to_string(money.GetJewel()) + " held");
        int handed = 0;
        bool inSave = false;
        const uint64_t before = test::commits(*s);
        const Reward r = AirBoxMgr::Instance().ClaimAirDrop(c.price, [&] {
            ++handed;
            inSave = s->prefs().inBatch();
            AirBoxMgr::Instance().VedioAddAirBox(AirBoxType::AirDropBox);
        });
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(money.GetJewel(), c.gems);
        EXPECT_EQ(handed, r.ok() ? 1 : 0);
        EXPECT_EQ(inSave, r.ok());
        EXPECT_EQ(test::commits(*s), before + (r.ok() ? 1 : 0));
    }
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 8);
}

}  // namespace
}  // namespace vx
