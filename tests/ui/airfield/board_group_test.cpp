#include "ui/airfield/board_group.h"

#include <gtest/gtest.h>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/service_connection.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/sound_sys.h"
#include "progression/air_box_mgr.h"
#include "progression/guide_mgr.h"
#include "support/scene_helpers.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/plane_box.h"

namespace vx {
namespace {

using test::pointer;

// The board on a bare canvas, with the crate queue landing on it; the free crates it asks for are
// counted as the board hears of new crates.
class BoardGroupTest : public ::testing::Test {
protected:
    void start(const std::string& stored, int maxLevel = 1) {
        s->prefs().setString(MergeMgr::Key_Vantorix_MergeInfo, stored);
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, maxLevel);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        GuideMgr::Instance().LoadingData();
        GuideMgr::Instance().SetGuideState(tutorialFinished ? GuideStep::Finish : GuideStep::Four_FirstMerge);
        connectSubsystems();  // the crate queue lands on the board
        crateSub = MergeMgr::Instance().OnRefreshCorvane.subscribe([this] { ++freeBoxes; });
        sounds0 = SoundSys::Instance().played();
        eng::SceneObject& root = test::canvasRoot(s->world(), "UI");
        eng::SceneObject& board = eng::uiElement(root, "Board");
        board.setActive(false);
        eng::rectOf(board).at({0.5f, 0}, 0, 250, 720, 360);
        g = &board.add<MergeGroup>();
        board.setActive(true);
        s->frame(1.0 / 60);
    }
    std::string stored() const { return s->prefs().getString(MergeMgr::Key_Vantorix_MergeInfo); }
    eng::Vec2 centre(int slot) const { return g->item(slot)->position(); }
    void drag(eng::Vec2 from, eng::Vec2 to, int id = 1) {
        using T = eng::InputEvent::Type;
        s->frame(1.0 / 60, {pointer(T::PointerDown, from, id)});
        for (int i = 1; i <= 8; ++i) {
            const float k = static_cast<float>(i) / 8;
            s->frame(1.0 / 60, {pointer(T::PointerMove,
                                        {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, id)});
        }
        s->frame(1.0 / 60, {pointer(T::PointerUp, to, id)});
    }
    void tap(eng::Vec2 at) {
        using T = eng::InputEvent::Type;
        s->frame(1.0 / 60, {pointer(T::PointerDown, at, 1)});
        s->frame(1.0 / 60, {pointer(T::PointerUp, at, 1)});
    }
    void placeCrate(int level, AirBoxType type = AirBoxType::FreeBox) {
        AirBoxMgr::Instance().BuyAirBox({level, type});
    }
    uint64_t sounds() const { return SoundSys::Instance().played() - sounds0; }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    MergeGroup* g = nullptr;
    bool tutorialFinished = true;
    int freeBoxes = 0;  // crates landed
    uint64_t sounds0 = 0;
    Subscription crateSub;
};

TEST_F(BoardGroupTest, TheFirstBuildShowsAStoredCrateAsItsPlaneUntilTheBoardIsRecorded) {
    start("5;-2;0;0;");
    EXPECT_EQ(g->item(1)->index, 2);
    EXPECT_EQ(g->item(1)->_planeBox, nullptr);
    EXPECT_TRUE(g->item(1)->planeImage->owner().activeSelf());
    EXPECT_EQ(stored(), "5;-2;0;0;");
    EXPECT_NE(s->world().find("Board/Slot3"), nullptr);
    EXPECT_EQ(s->world().find("Board/Slot4"), nullptr);
    drag(centre(1), centre(2));
    EXPECT_EQ(stored(), "5;0;2;0;");
}

TEST_F(BoardGroupTest, ACrateOpensByItselfThreeSecondsAfterLanding) {
    start("5;0;0;0;");
    placeCrate(3);
    ASSERT_NE(g->item(1)->_planeBox, nullptr);
    EXPECT_EQ(g->item(1)->_planeBox->typeMark->sprite,
              g->item(1)->_planeBox->airBoxSprites[1]);  // a free crate
    s->advance(2.9);
    EXPECT_FALSE(g->item(1)->_planeBox->isOpening());
    s->advance(0.2);
    EXPECT_EQ(stored(), "5;-3;0;0;");  // shaking, not open yet
    s->advance(0.6);
    EXPECT_EQ(stored(), "5;3;0;0;");
    EXPECT_EQ(g->item(1)->_planeBox, nullptr);
    EXPECT_TRUE(g->item(1)->planeImage->owner().activeSelf());
    EXPECT_EQ(sounds(), 1u);
}

TEST_F(BoardGroupTest, ATapOpensACrateAtOnceAndASecondTapChangesNothing) {
    start("5;0;0;0;");
    placeCrate(3);
    s->advance(0.5);
    tap(centre(1));
    tap(centre(1));
    s->advance(0.7);
    EXPECT_EQ(stored(), "5;3;0;0;");
    EXPECT_EQ(sounds(), 1u);
}

TEST_F(BoardGroupTest, AVideoCrateGlowsOnceItHasLanded) {
    start("5;0;0;0;");
    placeCrate(2, AirBoxType::VedioBuyBox);
    PlaneBox* box = g->item(1)->_planeBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->typeMark->sprite, box->airBoxSprites[3]);
    EXPECT_FALSE(box->vedioEffectPre->activeSelf());
    s->advance(0.6);
    EXPECT_TRUE(box->vedioEffectPre->activeSelf());
}

TEST_F(BoardGroupTest, AFreeCrateEveryFifteenSecondsOnlyWhileThereIsRoom) {
    start("1;0;0;0;");
    s->advance(31);
    EXPECT_EQ(freeBoxes, 2);
    // Full: the clock stands still, however long.
    MergeMgr::Instance().RecordPlaneList({1, 2, 3, 4});
    s->advance(60);
    EXPECT_EQ(freeBoxes, 2);
    // Room again: it goes on from the second it had reached (one second past the last crate).
    MergeMgr::Instance().RecordPlaneList({1, 2, 3, 0});
    s->advance(13.9);
    EXPECT_EQ(freeBoxes, 2);
    s->advance(0.3);
    EXPECT_EQ(freeBoxes, 3);
}

TEST_F(BoardGroupTest, NoFreeCratesDuringTheTutorial) {
    tutorialFinished = false;
    start("1;0;0;0;");
    s->advance(40);
    EXPECT_EQ(freeBoxes, 0);
}

TEST_F(BoardGroupTest, ABattlePaysOneCratePerFifteenSecondsOnceAndStopsWhenFull) {
    start("1;2;0;0;");
    MergeMgr::Instance().ResetPlayTime();
    MergeMgr::Instance().AddGameTimer(47);
    g->owner().setActive(false);
    g->owner().setActive(true);
    EXPECT_EQ(freeBoxes, 2);  // three earned, two slots free
    EXPECT_EQ(stored(), "1;2;-1;-1;");
    MergeMgr::Instance().RecordPlaneList({1, 2, 0, 0});
    g->owner().setActive(false);
    g->owner().setActive(true);
    EXPECT_EQ(freeBoxes, 2);  // shown again without a battle: nothing more
}

TEST_F(BoardGroupTest, DroppingOnTheSlotItCameFromChangesNothing) {
    start("3;3;0;0;");
    const std::string before = stored();
    drag(centre(0), {centre(0).x + 30, centre(0).y + 20});
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(sounds(), 0u);
    EXPECT_FALSE(g->isPointDown);
    EXPECT_EQ(g->dragImageGo, nullptr);
}

TEST_F(BoardGroupTest, ASecondFingerCannotStartAnotherDrag) {
    start("3;3;2;2;");
    s->world().input().setMultiTouchEnabled(true);  // even where the platform reports it
    using T = eng::InputEvent::Type;
    const eng::Vec2 a = centre(0), b = centre(1), c = centre(2), d = centre(3);
    s->frame(1.0 / 60, {pointer(T::PointerDown, a, 1)});
    s->frame(1.0 / 60, {pointer(T::PointerMove, {a.x + 40, a.y}, 1)});
    EXPECT_EQ(g->curDragItemID, 0);
    s->frame(1.0 / 60, {pointer(T::PointerDown, c, 2)});
    s->frame(1.0 / 60, {pointer(T::PointerMove, {c.x + 40, c.y}, 2)});
    s->frame(1.0 / 60, {pointer(T::PointerMove, d, 2)});
    s->frame(1.0 / 60, {pointer(T::PointerUp, d, 2)});
    EXPECT_EQ(g->curDragItemID, 0);
    EXPECT_EQ(stored(), "3;3;2;2;");
    s->frame(1.0 / 60, {pointer(T::PointerMove, b, 1)});
    s->frame(1.0 / 60, {pointer(T::PointerUp, b, 1)});
    EXPECT_EQ(stored(), "0;4;2;2;");
    EXPECT_EQ(g->curDragItemID, -1);
}

TEST_F(BoardGroupTest, DraggingHighlightsTheEqualLevelsAndTheDragImageFollows) {
    start("3;5;3;0;");
    using T = eng::InputEvent::Type;
    const eng::Vec2 a = centre(0);
    s->frame(1.0 / 60, {pointer(T::PointerDown, a, 1)});
    s->frame(1.0 / 60, {pointer(T::PointerMove, {a.x + 60, a.y + 90}, 1)});
    ASSERT_NE(g->dragImageGo, nullptr);
    const eng::Vec2 img = eng::rectOf(*g->dragImageGo).worldCenter();
    EXPECT_NEAR(img.x, a.x + 60, 0.5);
    EXPECT_NEAR(img.y, a.y + 90, 0.5);
    EXPECT_FALSE(g->item(0)->girdlinesGo->activeSelf());
    EXPECT_FALSE(g->item(1)->girdlinesGo->activeSelf());
    EXPECT_TRUE(g->item(2)->girdlinesGo->activeSelf());
    s->frame(1.0 / 60, {pointer(T::PointerUp, {a.x + 60, a.y + 90}, 1)});
    s->frame(1.0 / 60);
    EXPECT_FALSE(g->item(2)->girdlinesGo->activeSelf());
    EXPECT_EQ(s->world().find("Board/dragPlane"), nullptr);
}

}  // namespace
}  // namespace vx
