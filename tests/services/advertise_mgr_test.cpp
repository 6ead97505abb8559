#include "services/advertise_mgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/game_session.h"
#include "services/service_platform.h"
#include "support/commits.h"
#include "support/reopen.h"

namespace vx {
namespace {

class AdvertiseMgrTest : public ::testing::Test {
protected:
    // A new run on the same save: the counters come back from it.
    void restart() { test::reopen(s); }
    AdvertiseMgr& mgr() { return AdvertiseMgr::Instance(); }
    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(AdvertiseMgrTest, TwoDefeatsInARowOfferTheTopPlaneAndAWinResets) {
    EXPECT_FALSE(mgr().IsShowMaxLevelPlane());
    mgr().AddDefeateCount(1);
    EXPECT_FALSE(mgr().IsShowMaxLevelPlane());
    mgr().AddDefeateCount(1);
    EXPECT_TRUE(mgr().IsShowMaxLevelPlane());
    EXPECT_EQ(s->prefs().getInt(AdvertiseMgr::Key_Vantorix_DefeateCount), 2);

    restart();  // the count is saved
    EXPECT_EQ(mgr().GetDefeateCount(), 2);
    EXPECT_TRUE(mgr().IsShowMaxLevelPlane());

    mgr().ResetDefeateCount();  // a won battle
    EXPECT_FALSE(mgr().IsShowMaxLevelPlane());
    // The reset put the count at 0, so this defeat makes it 1, one short of the 2 that brings the
    // offer.
    mgr().AddDefeateCount(1);
    EXPECT_FALSE(mgr().IsShowMaxLevelPlane());
    restart();
    EXPECT_EQ(mgr().GetDefeateCount(), 1);
}

TEST_F(AdvertiseMgrTest, APendingTryOutIsSavedAsOneOrZero) {
    mgr().SetFreeUsePlaneState(true);
    EXPECT_EQ(s->prefs().getInt(AdvertiseMgr::Key_Vantorix_TryPlaneStatue), 1);
    restart();
    EXPECT_TRUE(mgr().GetUseTryPlaneState());
    mgr().SetFreeUsePlaneState(false);
    restart();
    EXPECT_FALSE(mgr().GetUseTryPlaneState());
    // The default of -1 proves that false is written as 0 and not by removing the key.
    EXPECT_EQ(s->prefs().getInt(AdvertiseMgr::Key_Vantorix_TryPlaneStatue, -1), 0);
}

TEST_F(AdvertiseMgrTest, UnreadableCountersStartFromZero) {
    // Both values are stored before the first mgr() call, so they are in place whenever the
    // manager loads them. Text counts as 0, and 7 does not pass for a true flag.
    s->prefs().setString(AdvertiseMgr::Key_Vantorix_DefeateCount, "many");
    s->prefs().setInt(AdvertiseMgr::Key_Vantorix_TryPlaneStatue, 7);
    EXPECT_EQ(mgr().GetDefeateCount(), 0);
    EXPECT_FALSE(mgr().GetUseTryPlaneState());
}

TEST_F(AdvertiseMgrTest, TheAirDropVideoHandsOutThePrizeOfTheOpenDialog) {
    int planes = 0, earnings = 0, boxes = 0;
    Subscription p = mgr().OnAirDropWithPlaneEvent.subscribe([&] { ++planes; });
    Subscription e = mgr().OnAirDropWithEarningEvent.subscribe([&] { ++earnings; });
    ServicePlatform::Instance().addAirDropBoxes = [&] { ++boxes; };

    mgr().AirDropAwardCB();  // no dialog open: nothing
    mgr().SetAirDropDlg(AirDropType::FourPlane);
    EXPECT_EQ(mgr().GetAirDropType(), AirDropType::FourPlane);
    mgr().AirDropAwardCB();
    EXPECT_EQ(planes, 1);
    EXPECT_EQ(boxes, 1);
    // The prize follows the dialog set last: this one raises earnings alone, while planes and
    // boxes stay at the 1 that FourPlane gave them.
    mgr().SetAirDropDlg(AirDropType::FiveMultipleEarning);
    mgr().AirDropAwardCB();
    EXPECT_EQ(earnings, 1);
    EXPECT_EQ(planes, 1);
    EXPECT_EQ(boxes, 1);
}

// The try-out's plane, the defeats counted afresh and the pending try-out: one save, kept whole by a
// restart.
TEST_F(AdvertiseMgrTest, StartingTheTryOutFliesThePlaneAndUsesTheOfferInOneSave) {
    mgr().AddDefeateCount(2);
    const uint64_t before = test::commits(*s);
    bool flownInSave = false;
    mgr().StartTryOut([&] {
        flownInSave = s->prefs().inBatch();
        s->prefs().setInt("Key_Vantorix_CurPlaneLevel", 9);
    });
    EXPECT_TRUE(flownInSave);
    EXPECT_EQ(test::commits(*s), before + 1);
    restart();
    EXPECT_EQ(s->prefs().getInt("Key_Vantorix_CurPlaneLevel"), 9);
    EXPECT_EQ(mgr().GetDefeateCount(), 0);
    EXPECT_FALSE(mgr().IsShowMaxLevelPlane());
    EXPECT_TRUE(mgr().GetUseTryPlaneState());
}

}  // namespace
}  // namespace vx
