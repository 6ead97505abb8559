#include "ui/airfield/board_view.h"

#include <gtest/gtest.h>

#include "core/config/plane_merge_config.h"
#include "core/currency_mgr.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/interface_builders.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/sound_sys.h"
#include "progression/air_box_mgr.h"
#include "progression/guide_mgr.h"
#include "progression/task_mgr.h"
#include "support/window_manager_root.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/board_tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

using test::pointer;

// The airfield as the game builds it, on a main window of its own, with the window manager, the
// new-plane tips and the effects; the saved state is set before the managers read it.
class BoardViewTest : public ::testing::Test {
protected:
    void start(const std::string& boardText, int maxLevel = 1, int vacancies = 4,
               const std::string& queue = "", GuideStep step = GuideStep::Finish) {
        eng::PrefsStore& p = s->prefs();
        p.setString(MergeMgr::Key_Vantorix_MergeInfo, boardText);
        p.setInt(MergeMgr::Key_Corvane_CurVacancyNum, vacancies);
        p.setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, maxLevel);
        p.setInt(PlaneMergeMgr::Key_Vantorix_CurPlaneLevel, 1);
        if (!queue.empty()) p.setString(AirBoxMgr::Key_Vantorix_AirBoxList, queue);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        TaskMgr::Instance().LoadTaskData();
        GuideMgr::Instance().LoadingData();
        GuideMgr::Instance().SetGuideState(step);

        test::WindowManagerRoot ui = test::windowManagerRoot(s->world());
        eng::SceneObject& root = *ui.root;
        UIMgr& mgr = *ui.mgr;
        board = &BoardView::build(*ui.mainWindow);
        group = board->get<MergeGroup>();
        registerInterface(mgr);
        eng::SceneObject& fx = eng::uiElement(root, "Effects");
        fx.add<UIEffectMgr>();
        root.setActive(true);
        s->frame(1.0 / 60);
    }
    std::string stored() const { return s->prefs().getString(MergeMgr::Key_Vantorix_MergeInfo); }
    eng::Vec2 centreOf(const char* path) const {
        eng::SceneObject* o = s->world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? eng::rectOf(*o).worldCenter() : eng::Vec2{};
    }
    eng::Vec2 slot(int i) const { return group->item(i)->position(); }
    void drag(eng::Vec2 from, eng::Vec2 to) {
        using T = eng::InputEvent::Type;
        s->frame(1.0 / 60, {pointer(T::PointerDown, from)});
        for (int i = 1; i <= 10; ++i) {
            const float k = static_cast<float>(i) / 10;
            s->frame(1.0 / 60,
                     {pointer(T::PointerMove, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k})});
        }
        s->frame(1.0 / 60, {pointer(T::PointerUp, to)});
    }
    bool active(const char* path) const {
        eng::SceneObject* o = s->world().find(path);
        return o && o->activeInHierarchy();
    }
    int mergeTaskCount() { return TaskMgr::Instance().DayTaskDegreeList().at(1); }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    eng::SceneObject* board = nullptr;
    MergeGroup* group = nullptr;
};

TEST_F(BoardViewTest, TheGridFollowsTheModelInRowsOfThree) {
    start("5;3;0;2;-4;", 5, 5);
    EXPECT_TRUE(active("Board/Slot4"));
    EXPECT_EQ(s->world().find("Board/Slot5"), nullptr);
    EXPECT_FLOAT_EQ(slot(0).y, slot(2).y);
    EXPECT_GT(slot(3).y, slot(0).y);
    EXPECT_FLOAT_EQ((slot(3).x + slot(4).x) / 2, slot(1).x);  // the short row is centred
    auto* level = s->world().find("Board/Slot0/Badge/Level")->get<eng::Text>();
    EXPECT_EQ(level->text, "5");
    EXPECT_FALSE(active("Board/Slot2/Plane"));
    EXPECT_FALSE(active("Board/Slot2/Badge"));
}

TEST_F(BoardViewTest, AMergeLeavesTheNextLevelOnTheTargetAndCountsForTheTasks) {
    start("3;3;0;0;", 4);
    const int before = mergeTaskCount();
    const uint64_t sounds = SoundSys::Instance().played();
    drag(slot(0), slot(1));
    EXPECT_EQ(stored(), "0;4;0;0;");
    EXPECT_EQ(mergeTaskCount(), before + 1);
    EXPECT_EQ(SoundSys::Instance().last(), SoundType::Merge);
    EXPECT_EQ(SoundSys::Instance().played(), sounds + 1);
    s->advance(1);
    EXPECT_FALSE(active("UIRoot/UnLockTip"));  // level 4 had been reached before
    EXPECT_EQ(PlaneMergeMgr::Instance().GetMaxUnlockLevel(), 4);
    EXPECT_EQ(s->world().find("Board/image_1"), nullptr);
}

TEST_F(BoardViewTest, ADifferentLevelSwapsAndAnEmptySlotIsAMove) {
    start("5;2;0;0;", 5);
    drag(slot(0), slot(1));
    EXPECT_EQ(stored(), "2;5;0;0;");
    drag(slot(1), slot(3));
    EXPECT_EQ(stored(), "2;0;0;5;");
    EXPECT_EQ(group->_methodsInfo._methods, MergeMethods::Move);
    EXPECT_EQ(mergeTaskCount(), 0);
}

TEST_F(BoardViewTest, TheFirstMergeOfTheTutorialFinishesIt) {
    start("1;1;0;0;", 1, 4, "", GuideStep::Four_FirstMerge);
    drag(slot(0), slot(1));
    EXPECT_EQ(GuideMgr::Instance().GetGuideSate(), GuideStep::Finish);
    EXPECT_EQ(s->prefs().getString(GuideMgr::Key_Corvane_GuideStatue), "5");
}

TEST_F(BoardViewTest, TheTrashRefundsTheBasePriceOnceAndAQueuedCrateTakesTheSlot) {
    start("5;3;4;2;", 5, 4, "1-2;");
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 1);  // the board is full: it waits
    // Bought planes cost more; the trash pays the base price all the same.
    PlaneMergeMgr::Instance().BuySuccess(5);
    const int64_t refund = PlaneMergeMgr::Instance().GetPlaneMergeInfo(5)->initialPrice;
    ASSERT_LT(refund, PlaneMergeMgr::Instance().PriceForGold(5));
    const int64_t gold = CurrencyMgr::Instance().GetGold();
    drag(slot(0), centreOf("Board/Trash"));
    EXPECT_EQ(CurrencyMgr::Instance().GetGold(), gold + refund);
    EXPECT_EQ(stored(), "-1;3;4;2;");
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 0);
    // The crate in its place is not a plane: dragging it to the trash pays nothing.
    drag(slot(0), centreOf("Board/Trash"));
    EXPECT_EQ(CurrencyMgr::Instance().GetGold(), gold + refund);
    EXPECT_EQ(UIEffectMgr::Instance()->effectCount(EffectNode::MainWindow), 6u);  // one coin flight
}

TEST_F(BoardViewTest, ANewLevelOpensASlotAndShowsTheTipWithItsReward) {
    start("2;2;1;0;", 2);
    drag(slot(0), slot(1));
    EXPECT_TRUE(group->isMasked());
    // The model has the new level and its slot at once; the grid shows the slot after the celebration.
    EXPECT_EQ(stored(), "0;3;1;0;0;");
    EXPECT_EQ(s->world().find("Board/Slot4"), nullptr);
    drag(slot(2), slot(3));  // the board waits while the new plane is celebrated
    EXPECT_EQ(stored(), "0;3;1;0;0;");
    s->advance(1);
    EXPECT_FALSE(group->isMasked());
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList().size(), 5u);
    EXPECT_EQ(s->prefs().getInt(MergeMgr::Key_Corvane_CurVacancyNum), 5);
    EXPECT_EQ(stored(), "0;3;1;0;0;");
    EXPECT_TRUE(active("Board/Slot4"));
    EXPECT_EQ(PlaneMergeMgr::Instance().GetMaxUnlockLevel(), 3);
    EXPECT_EQ(PlaneMergeMgr::Instance().GetCurPlaneLevel(), 3);
    ASSERT_TRUE(active("UIRoot/UnLockTip"));
    EXPECT_TRUE(active("UnLockTip/Panel/SlotAward"));
    const int gems = PlaneMergeMgr::Instance().GetPlaneMergeInfo(3)->jewelAwardNum;
    EXPECT_EQ(s->world().find("UnLockTip/Panel/JewelNum")->get<eng::Text>()->text,
              "x" + std::to_string(gems));
    EXPECT_EQ(s->world().find("UnLockTip/Panel/Level")->get<eng::Text>()->text, "Lv.3");
    // Once the tip is collected, the rebuilt board plays on.
    s->world().find("UnLockTip/Panel/CollectButton")->get<eng::Button>()->click();
    s->advance(0.5);
    EXPECT_FALSE(active("UIRoot/UnLockTip"));
    drag(slot(2), slot(4));
    EXPECT_EQ(stored(), "0;3;0;0;1;");
}

TEST_F(BoardViewTest, QueuedCratesLandWithTheDropAndTheNewSlotJoinsTheGridAfterTheCelebration) {
    start("2;2;1;3;", 2, 4, "1-2;1-2;");
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 2);  // the board is full: they wait
    drag(slot(0), slot(1));
    // The merge frees slot 0 and opens slot 4 in the model: both crates land in the drop's commit.
    EXPECT_EQ(stored(), "-1;3;1;3;-1;");
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 0);
    ASSERT_NE(group->item(0)->_planeBox, nullptr);
    EXPECT_EQ(s->world().find("Board/Slot4"), nullptr);
    s->advance(1);
    ASSERT_TRUE(active("Board/Slot4"));
    EXPECT_NE(group->item(4)->_planeBox, nullptr);
    EXPECT_EQ(group->item(1)->index, 3);
}

// The level is saved with the drop; the game (analytics, attribution, the interstitial's pacing) hears of
// the new plane when the celebration shows it, with its tip.
TEST_F(BoardViewTest, TheGameHearsOfANewPlaneWhenItsTipShows) {
    start("3;3;0;0;0;", 3, 5);
    std::vector<int> heard;
    Subscription sub = GameNotices::Instance().planeUnlocked.subscribe([&](int l) { heard.push_back(l); });
    drag(slot(0), slot(1));
    EXPECT_EQ(s->prefs().getInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel), 4);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(active("UIRoot/UnLockTip"));
    s->advance(1);
    EXPECT_EQ(heard, std::vector<int>{4});
    EXPECT_TRUE(active("UIRoot/UnLockTip"));
}

TEST_F(BoardViewTest, ANewLevelThatOpensNoSlotStillShowsTheTip) {
    start("3;3;0;0;0;", 3, 5);
    drag(slot(0), slot(1));
    s->advance(1);
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList().size(), 5u);
    EXPECT_EQ(PlaneMergeMgr::Instance().GetMaxUnlockLevel(), 4);
    ASSERT_TRUE(active("UIRoot/UnLockTip"));
    EXPECT_FALSE(active("UnLockTip/Panel/SlotAward"));
}

TEST_F(BoardViewTest, TheFingerPointsToTheTrashOnlyWhenTheBoardIsStuck) {
    start("2;1;3;4;", 4);
    s->frame(1.0 / 60);
    EXPECT_TRUE(active("Board/TrashFinger"));
    MergeMgr::Instance().RecordPlaneList({2, 1, 3, 1});
    s->frame(1.0 / 60);
    EXPECT_FALSE(active("Board/TrashFinger"));
}

TEST_F(BoardViewTest, AFreeCrateLandsEveryFifteenSecondsWhileThereIsRoom) {
    start("1;2;3;0;", 3);
    s->advance(14.8);
    EXPECT_EQ(stored(), "1;2;3;0;");
    s->advance(0.4);
    EXPECT_EQ(stored(), "1;2;3;-1;");
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 0);
    s->advance(20);  // it opened after 3 s, and the full board earns no more crates
    EXPECT_EQ(stored(), "1;2;3;1;");
    EXPECT_EQ(AirBoxMgr::Instance().GetAirBoxNumber(), 0);
}

TEST_F(BoardViewTest, DroppingOnTheShowcaseFliesThePlaneAndKeepsTheBoard) {
    start("3;1;0;0;", 3);
    drag(slot(0), centreOf("Board/ShowcaseDrop"));
    EXPECT_EQ(PlaneMergeMgr::Instance().GetCurPlaneLevel(), 3);
    EXPECT_EQ(stored(), "3;1;0;0;");
    EXPECT_FALSE(active("Board/ShowcaseDrop/Hint"));
}

}  // namespace
}  // namespace vx
