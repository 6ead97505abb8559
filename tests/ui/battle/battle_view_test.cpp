// What a new player sees of a battle in the real game scene: the bar and its label, the battle held while
// the game is away, the rewards of the first stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "battle/player.h"
#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/battle_notices.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "services/ad_control.h"
#include "support/main_screen.h"
#include "ui/battle/play_window.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

// A returning player (tutorial done) about to play stage `stage`, on a board that earns nothing.
class BattleViewTest : public test::MainScreen {
protected:
    void start(int stage) {
        returningPlayer();
        s->prefs().setString("Key_Corvane_StageGuide", "1,1,1,1,1,1,1,");  // the one-time hints seen
        s->prefs().setString("Key_Vantorix_MergeInfo", "0;0;0;0;");
        s->prefs().setInt(SceneManager::Key_curLevel, stage);
        startGame();
    }
    std::string text(const std::string& path) { return at(path).getInChildren<eng::Text>()->text; }
    void startBattle() {
        tap("MainWindow/Stand/BattleButton");
        ASSERT_TRUE(UIMgr::Instance()->JudgeWindowActive(UIWindowID::Playing));
    }
    // Passes the stage being played and waits for the craft's fly-out and the success dialog.
    void passStage() {
        SceneControl::Instance()->PassLevel();
        for (int i = 0; i < 600 && !UIMgr::Instance()->JudgeDlgActive(); ++i) s->advance(kFrame);
        s->advance(1.0);  // the dialog's opening animation
    }
    SceneControl& control() { return *SceneControl::Instance(); }
};

// The label reads what the bar shows at every frame of its easing: never "0%" over gold in the bar.
TEST_F(BattleViewTest, ThePercentLabelSaysWhatTheBarShows) {
    start(3);
    startBattle();
    PlayWindow& w = *PlayWindow::Instance();
    for (int kill = 0; kill < 3; ++kill) {
        BattleNotices::Instance().progress(1);
        for (int i = 0; i < 40; ++i) {
            s->advance(kFrame);
            const float f = w.fillAmount();
            const int shown = f > 0 ? std::max(1, static_cast<int>(f * 100 + 1e-4f)) : 0;
            ASSERT_EQ(text("PlayWindow/ProgressBar/FillText"), std::to_string(shown) + "%")
                << "kill " << kill << ", frame " << i;
        }
    }
    const int total = Spawner::Instance()->EnemyTotalNum();
    EXPECT_EQ(text("PlayWindow/ProgressBar/FillText"), std::to_string(300 / total) + "%");
}

// Minimised, out of focus or in the background, the battle stands still with the finger let go; back,
// it goes on in slow motion under "Touch to fight" until the next press.
TEST_F(BattleViewTest, TheBattleHoldsWhileTheGameIsAwayAndComesBackWithTheFingerLifted) {
    using T = eng::InputEvent::Type;
    for (auto [away, back] : {std::pair{T::Pause, T::Resume}, std::pair{T::FocusLost, T::FocusGained}}) {
        SCOPED_TRACE(static_cast<int>(away));
        freshGame();
        start(3);
        startBattle();
        s->frame(kFrame, {finger(T::PointerDown, {360, 1000})});
        s->advance(2.0);  // the first viruses are on the field
        ASSERT_FLOAT_EQ(Spawner::Instance()->velocityPercent, 1.f);
        s->frame(kFrame, {eng::InputEvent{away}});
        const double clock = s->world().time().time();
        const float bar = PlayWindow::Instance()->fillAmount();
        const eng::Vec3 craft = Player::Instance()->owner().transform().position;
        s->advance(20.0);
        EXPECT_DOUBLE_EQ(s->world().time().time(), clock) << "the battle went on unseen";
        EXPECT_FLOAT_EQ(PlayWindow::Instance()->fillAmount(), bar);
        EXPECT_EQ(Player::Instance()->owner().transform().position.y, craft.y);
        EXPECT_EQ(control().phase(), SceneControl::Phase::Playing);
        EXPECT_TRUE(open("PlayWindow/Pause"));

        s->frame(kFrame, {eng::InputEvent{back}});
        s->advance(0.5);
        EXPECT_GT(s->world().time().time(), clock);
        EXPECT_FALSE(s->world().input().pointerHeld());
        EXPECT_LT(Spawner::Instance()->velocityPercent, 1.f);  // slow motion
        EXPECT_TRUE(open("PlayWindow/Pause"));
        s->frame(kFrame, {finger(T::PointerDown, {360, 1000})});
        EXPECT_FLOAT_EQ(Spawner::Instance()->velocityPercent, 1.f);
        EXPECT_FALSE(open("PlayWindow/Pause"));
    }
}

// The triple video of a normal stage pays three times a prize that is never nothing, even at stage 1.
TEST_F(BattleViewTest, TheTripleVideoOfTheFirstStagesPaysAtLeastThreeJewels) {
    struct Case {
        int stage;
        int64_t paid;
    } cases[] = {{1, 3}, {2, 3}, {4, 3}, {7, 6}};
    for (const Case& c : cases) {
        freshGame();
        start(c.stage);
        startBattle();
        passStage();
        ASSERT_TRUE(open("SuccessDlg/Panel/NormalVedioButton")) << c.stage;
        const int64_t j = CurrencyMgr::Instance().GetJewel();
        tap("SuccessDlg/Panel/NormalVedioButton");
        AdControl::Instance().eventDic()->Execute(EventCode::SuccessReceiveMore, true);
        UIMgr::Instance()->HideTip(UITipId::WaitingTip);
        EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), j + c.paid) << "stage " << c.stage;
    }
}

}  // namespace
}  // namespace vx
