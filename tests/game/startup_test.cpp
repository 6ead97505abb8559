#include <gtest/gtest.h>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "progression/guide_mgr.h"
#include "support/main_screen.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

class StartupTest : public ::testing::Test {
protected:
    // Preferences must be set before this call, since the launch reads them as it runs. The loop
    // gives up after 20 frames, so a stuck launch fails instead of hanging. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    Launch& start(DeveloperSettings dev = {}) {
        Launch& l = buildGameScene(s->world(), dev);
        // Eleven frames of loading steps, then the interface comes on.
        for (int i = 0; i < 20 && !l.finished(); ++i) s->advance(1.0 / 60);
        EXPECT_TRUE(l.finished());
        // One more frame after the launch reports its end, so that the interface is on when the
        // test looks at it.
        s->advance(1.0 / 60);
        return l;
    }
    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(StartupTest, FreshDeviceGetsTheFirstBoardAndTheFirstRunFlag) {
    Launch& l = start();
    // The answer stays true for this whole run although the stored flag is already 1; the stored
    // value matters to the next run.
    EXPECT_TRUE(Launch::isFirstEnterGame());
    EXPECT_EQ(s->prefs().getInt("Key_Corvane_FirstEnterGame"), 1);
    // One field for each board slot: four fields, the first holding 1, match Slot0 to Slot3 below,
    // so there is no Slot4.
    EXPECT_EQ(s->prefs().getString("Key_Vantorix_MergeInfo"), "1;0;0;0;");
    EXPECT_TRUE(l.uiMgr->activeSelf());
    EXPECT_TRUE(l.cameras->activeSelf());
    ASSERT_NE(MainWindow::Instance(), nullptr);
    EXPECT_TRUE(UIMgr::Instance()->JudgeWindowActive(UIWindowID::Main));
    EXPECT_EQ(MainWindow::Instance()->goldText->text, "1.50k");
    EXPECT_NE(s->world().find("Board/Slot3"), nullptr);
    EXPECT_EQ(s->world().find("Board/Slot4"), nullptr);
}

TEST_F(StartupTest, StepsSpreadOverFramesOneAtATime) {
    Launch& l = buildGameScene(s->world(), {});
    s->advance(1.0 / 60);  // the first frame reads the flag and the currencies, nothing later
    EXPECT_FALSE(l.finished());
    EXPECT_TRUE(s->prefs().hasKey("Key_Corvane_FirstEnterGame"));
    EXPECT_FALSE(s->prefs().hasKey("Key_Vantorix_MergeInfo"));
    s->advance(2.0 / 60);  // the plane catalogue, then the board
    EXPECT_TRUE(s->prefs().hasKey("Key_Vantorix_MergeInfo"));
    EXPECT_FALSE(l.uiMgr->activeSelf());
}

TEST_F(StartupTest, SecondRunIsNotTheFirst) {
    s->prefs().setInt("Key_Corvane_FirstEnterGame", 1);
    start();
    EXPECT_FALSE(Launch::isFirstEnterGame());
}

// isOpenTest keeps its default here, and that alone makes the launch ignore the other switches:
// the level is 1 instead of 15, and the board has its usual four slots.
TEST_F(StartupTest, WithoutTestModeTheTestSwitchesAreForcedOff) {
    DeveloperSettings dev;
    dev.isOpenTestPlane = true;
    dev.planeIndex = 15;
    dev.isOpenLevelTest = true;
    dev.index = 9;
    Launch& l = start(dev);
    EXPECT_FALSE(l.isOpenTestPlane);
    EXPECT_FALSE(l.isOpenLevelTest);
    EXPECT_EQ(PlaneMergeMgr::Instance().GetMaxUnlockLevel(), 1);
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList().size(), 4u);
}

TEST_F(StartupTest, TestModeFinishesTheTutorialAndGivesGemsAndPlanes) {
    DeveloperSettings dev;
    dev.isOpenTest = true;
    dev.isOpenTestPlane = true;
    dev.planeIndex = 15;
    start(dev);
    EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), 1000000);
    // The test gems live in memory only; nothing is written under the saved gem key.
    EXPECT_FALSE(s->prefs().hasKey("Key_Vantorix_JewelNumber"));
    EXPECT_EQ(GuideMgr::Instance().GetGuideSate(), GuideStep::Finish);
    EXPECT_EQ(PlaneMergeMgr::Instance().GetCurPlaneLevel(), 15);
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList().size(), 12u);
    // Slots count from zero, so the twelfth is Slot11.
    EXPECT_NE(s->world().find("Board/Slot11"), nullptr);
}

// The text works the other way round from a usual flag: "0" turns debugging on and "1" turns it
// off.
TEST_F(StartupTest, DebugStateTakesOnlyZero) {
    Launch& l = buildGameScene(s->world(), {});
    l.SetDebugState("0");
    EXPECT_TRUE(l.isDebug);
    l.SetDebugState("1");
    EXPECT_FALSE(l.isDebug);
}

TEST_F(StartupTest, OfflineDialogIsConsideredOnlyAfterThreeMinutesAway) {
    // A finished tutorial, a returning player, and a leave time 2 minutes ago: nothing opens but the main
    // window.
    test::returningPlayer(s->prefs());
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(s->clock().now() - 120));
    start();
    NewUIDlg* offline = UIMgr::Instance()->dlg(UIDlgId::OffLineDlg);
    ASSERT_NE(offline, nullptr);
    EXPECT_FALSE(offline->owner().activeSelf());
    EXPECT_TRUE(UIMgr::Instance()->JudgeWindowActive(UIWindowID::Main));
}

TEST_F(StartupTest, OfflineDialogIsAskedForAfterALongerAbsence) {
    test::returningPlayer(s->prefs());
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(s->clock().now() - 181));
    start();
    NewUIDlg* offline = UIMgr::Instance()->dlg(UIDlgId::OffLineDlg);
    ASSERT_NE(offline, nullptr);
    EXPECT_TRUE(offline->owner().activeSelf());
    EXPECT_TRUE(UIMgr::Instance()->JudgeWindowActive(UIWindowID::Main));
}

TEST_F(StartupTest, LoadingBarReachesOneHundredPercentThenTheGameSceneReplacesIt) {
    bool started = false;
    buildLoadingScene(s->world(), {}, [&] { started = true; });
    eng::SceneObject* text = s->world().find("LoadingScene/LoadingText");
    ASSERT_NE(text, nullptr);
    std::string shown;
    // At most 600 frames, ten seconds of game time, so a bar that never fills ends in a failed
    // check.
    for (int i = 0; i < 600 && !started; ++i) {
        s->advance(1.0 / 60);
        // Looked up anew each frame because the loading scene goes away when the game scene
        // starts; shown then keeps the last text that was seen.
        if (eng::SceneObject* t = s->world().find("LoadingScene/LoadingText")) {
            shown = t->get<eng::Text>()->text;
            // stoi stops at the percent sign, so "45%" gives 45.
            const int percent = std::stoi(shown);
            EXPECT_LE(percent, 100);
        }
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(shown, "100%");
    EXPECT_EQ(s->world().find("LoadingScene"), nullptr);
    EXPECT_NE(s->world().find("UIRoot/MainWindow"), nullptr);
}

TEST_F(StartupTest, ProgressBelowNinetyPercentNeverActivates) {
    eng::SceneObject& o = s->world().create("L");
    eng::SceneObject& bar = eng::uiElement(o, "Bar");
    Loading& l = o.add<Loading>();
    // The loader is wired by hand, without buildLoadingScene, and everything is set before the
    // first frame runs.
    l.loadingSlider = &bar.add<eng::Image>();
    l.loadingSpeed = 50;
    l.prepareStep = [] { return 0.5f; };  // stuck at 45 %
    bool activated = false;
    l.activate = [&] { activated = true; };
    s->advance(5);
    EXPECT_FALSE(activated);
    // A reported progress of 0.5 fills 0.5 * 0.9 = 0.45 of the bar; the tolerance leaves room for
    // a step of one percent.
    EXPECT_NEAR(l.loadingSlider->fillAmount, 0.45f, 0.011f);
}

}  // namespace
}  // namespace vx
