// The first-run tutorial on the whole start-up: which control each step lifts over the cover and where
// the hand points, a restart in the middle of every step, and what opens once it is finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/scene_manager.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/merge_mgr.h"
#include "progression/guide_mgr.h"
#include "support/main_screen.h"
#include "support/scene_helpers.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/board_slot.h"
#include "ui/kit/ui_mgr.h"
#include "ui/tutorial/guide_driver.h"
#include "ui/tutorial/guide_tip.h"

namespace vx {
namespace {

using test::pointer;
using Type = eng::InputEvent::Type;

class TutorialTest : public test::MainScreen {
protected:
    void SetUp() override { boot(); }

    // Start-up as the game runs it, on whatever the save holds.
    void boot() { startGame({}, 0.5); }  // the main window in, the hand placed
    // The game is closed and opened again `away` seconds later, on what it saved.
    void restart(double away = 0) { reopen(away); }

    eng::SceneObject& at(const std::string& path) const {
        eng::SceneObject* o = s->world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : s->world().root();
    }
    bool shown(const std::string& path) const {
        eng::SceneObject* o = s->world().find(path);
        return o && o->activeInHierarchy();
    }
    eng::Vec2 centreOf(const std::string& path) const { return eng::rectOf(at(path)).worldCenter(); }
    // A tap, and the half second the tutorial's next step takes to come in.
    void tap(eng::Vec2 p) {
        tapAt(p);
        s->advance(0.5);
    }
    void drag(eng::Vec2 from, eng::Vec2 to) {
        s->frame(1.0 / 60, {pointer(Type::PointerDown, from)});
        for (int i = 1; i <= 10; ++i) {
            const float k = static_cast<float>(i) / 10;
            s->frame(1.0 / 60, {pointer(Type::PointerMove,
                                        {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k})});
        }
        s->frame(1.0 / 60, {pointer(Type::PointerUp, to)});
        s->advance(0.5);
    }

    GuideStep step() const { return GuideMgr::Instance().GetGuideSate(); }
    std::string storedStep() const { return s->prefs().getString(GuideMgr::Key_Corvane_GuideStatue, "1"); }
    bool lifted(const std::string& path) const {
        const GuideDriver* d = at(path).get<GuideDriver>();
        return d && d->lifted();
    }
    // The hand's fingertip on the canvas.
    eng::Vec2 hand() const {
        const eng::Vec2 p = eng::rectOf(at("GuidanceTip/Hand")).anchoredPosition;
        return {p.x + eng::kCanvasWidth / 2, p.y + eng::kCanvasHeight / 2};
    }
    MergeGroup& board() const { return *at("Board").get<MergeGroup>(); }

    // The first battle starts, and the player comes home (however the battle went).
    void playFirstBattle() {
        tap(centreOf("Stand/BattleButton"));
        ASSERT_EQ(step(), GuideStep::Two_PlayGame);
        UIMgr::Instance()->ChangeWindow(UIWindowID::Main);
        s->advance(0.5);
    }

    // What a step shows: the step's panel alone, its control lifted and the others not, and the hand on it.
    void expectShowing(GuideStep want) {
        ASSERT_EQ(step(), want);
        EXPECT_TRUE(shown("GuidanceTip"));
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(shown("GuidanceTip/Guide" + std::to_string(i)), i == static_cast<int>(want)) << i;
        EXPECT_EQ(lifted("Stand/BattleButton"), want == GuideStep::One_FirstPlayGame);
        EXPECT_EQ(lifted("BuyPanel/BuyButton"), want == GuideStep::Three_FastBuy);
        EXPECT_EQ(lifted("Board"), want == GuideStep::Four_FirstMerge);
        ASSERT_TRUE(shown("GuidanceTip/Hand"));
        const char* target =
            want == GuideStep::One_FirstPlayGame ? "Stand/BattleButton" : "BuyPanel/BuyButton";
        if (want == GuideStep::Four_FirstMerge) {
            // From the newer of the two level-1 planes to the older, on the planes' bodies.
            const eng::Vec2 from = board().item(1)->position(), to = board().item(0)->position(), h = hand();
            EXPECT_NEAR(h.y, from.y + 16, 1);
            EXPECT_GE(h.x, std::min(from.x, to.x) - 1);
            EXPECT_LE(h.x, std::max(from.x, to.x) + 1);
        } else {
            const eng::Vec2 c = centreOf(target), h = hand();
            EXPECT_NEAR(h.x, c.x + FingerControl::kTapOffsetX, 1);
            EXPECT_NEAR(h.y, c.y, 1);
        }
    }
};

TEST_F(TutorialTest, EachStepLiftsItsControlAndPointsTheHandAtIt) {
    expectShowing(GuideStep::One_FirstPlayGame);
    // The battle itself: the tip is away and nothing is lifted.
    tap(centreOf("Stand/BattleButton"));
    EXPECT_EQ(step(), GuideStep::Two_PlayGame);
    EXPECT_FALSE(shown("GuidanceTip"));
    EXPECT_FALSE(lifted("Stand/BattleButton"));
    UIMgr::Instance()->ChangeWindow(UIWindowID::Main);
    s->advance(0.5);
    expectShowing(GuideStep::Three_FastBuy);
    tap(centreOf("BuyPanel/BuyButton"));
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList(), (std::vector<int>{1, 1, 0, 0}));
    expectShowing(GuideStep::Four_FirstMerge);
}

TEST_F(TutorialTest, TheCoverTakesEveryTapButTheLiftedControls) {
    // Step 1: the buy button is under the cover and buys nothing; the tap on BATTLE goes through.
    tap(centreOf("BuyPanel/BuyButton"));
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(step(), GuideStep::One_FirstPlayGame);
    playFirstBattle();
    // Step 3: BATTLE is covered now.
    tap(centreOf("Stand/BattleButton"));
    EXPECT_EQ(step(), GuideStep::Three_FastBuy);
    EXPECT_TRUE(UIMgr::Instance()->JudgeWindowActive(UIWindowID::Main));
    tap(centreOf("BuyPanel/BuyButton"));
    // Step 4: the lifted board takes the drag; the hand never takes the pointer.
    drag(board().item(1)->position(), board().item(0)->position());
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList(), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(step(), GuideStep::Finish);
    EXPECT_EQ(storedStep(), "5");
    EXPECT_FALSE(shown("GuidanceTip"));
    EXPECT_FALSE(lifted("Board"));
    EXPECT_EQ(GuideMgr::Instance().TargetGuideDriver(), nullptr);
}

TEST_F(TutorialTest, ARestartInTheMiddleOfEachStepComesBackToIt) {
    struct Case {
        GuideStep reached, afterRestart;
    };
    // Left during the first battle, the game starts over at BATTLE on stage 1.
    const Case cases[] = {
        {GuideStep::One_FirstPlayGame, GuideStep::One_FirstPlayGame},
        {GuideStep::Two_PlayGame, GuideStep::One_FirstPlayGame},
        {GuideStep::Three_FastBuy, GuideStep::Three_FastBuy},
        {GuideStep::Four_FirstMerge, GuideStep::Four_FirstMerge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reached));
        freshGame();
        boot();
        if (c.reached >= GuideStep::Two_PlayGame) tap(centreOf("Stand/BattleButton"));
        if (c.reached >= GuideStep::Three_FastBuy) {
            UIMgr::Instance()->ChangeWindow(UIWindowID::Main);
            s->advance(0.5);
        }
        if (c.reached >= GuideStep::Four_FirstMerge) tap(centreOf("BuyPanel/BuyButton"));
        ASSERT_EQ(step(), c.reached);
        restart();
        expectShowing(c.afterRestart);
        EXPECT_EQ(storedStep(), std::to_string(static_cast<int>(c.afterRestart)));
        EXPECT_EQ(SceneManager::Instance().CurLevel(), 1);
    }
}

TEST_F(TutorialTest, TheBackKeyLeavesTheTipAndAsksToLeave) {
    s->frame(1.0 / 60, {[] {
                 eng::InputEvent e;
                 e.type = eng::InputEvent::Type::KeyDown;
                 e.key = eng::Key::Escape;
                 return e;
             }()});
    s->advance(0.5);
    EXPECT_TRUE(shown("GuidanceTip"));
    EXPECT_TRUE(shown("ExitTip"));
}

TEST_F(TutorialTest, FreeBoxesAndTheWelcomeBackWaitForTheEndOfTheTutorial) {
    playFirstBattle();
    tap(centreOf("BuyPanel/BuyButton"));
    s->advance(16);  // a free box would have landed by now
    EXPECT_EQ(MergeMgr::Instance().GetPlaneList(), (std::vector<int>{1, 1, 0, 0}));
    // Away for an hour in the middle of the tutorial: no welcome back, the tip again.
    restart(3600);
    EXPECT_FALSE(UIMgr::Instance()->dlg(UIDlgId::OffLineDlg)->owner().activeSelf());
    expectShowing(GuideStep::Four_FirstMerge);
    drag(board().item(1)->position(), board().item(0)->position());
    ASSERT_EQ(step(), GuideStep::Finish);
    s->advance(16);
    const std::vector<int> planes = MergeMgr::Instance().GetPlaneList();
    EXPECT_EQ(std::count_if(planes.begin(), planes.end(), [](int v) { return v < 0; }), 1) << "a free crate";
    restart(3600);
    EXPECT_TRUE(UIMgr::Instance()->dlg(UIDlgId::OffLineDlg)->owner().activeSelf());
    EXPECT_FALSE(shown("GuidanceTip"));
}

}  // namespace
}  // namespace vx
