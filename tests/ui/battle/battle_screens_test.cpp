// The battle's screens in the real game scene: the start button, the head-up display, the revive, defeat
// and success dialogs, and the way back to the airfield.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
#include "merge/plane_merge_mgr.h"
#include "services/ad_control.h"
#include "services/analytics_sdks.h"
#include "services/analytics_sink.h"
#include "support/main_screen.h"
#include "ui/battle/defeate_dlg.h"
#include "ui/battle/play_window.h"
#include "ui/battle/success_dlg.h"
#include "ui/battle/temp_ui.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

// A returning player (tutorial done) about to play stage `stage`, on a board that earns nothing.
class BattleScreensTest : public test::MainScreen {
protected:
    void start(int stage = 3, const DeveloperSettings& dev = {}) {
        returningPlayer();
        s->prefs().setString("Key_Corvane_StageGuide", "1,1,1,1,1,1,1,");  // the one-time hints seen
        s->prefs().setString("Key_Vantorix_MergeInfo", "0;0;0;0;");
        s->prefs().setInt(SceneManager::Key_curLevel, stage);
        startGame(dev);
    }
    UIMgr& ui() { return *UIMgr::Instance(); }
    std::string text(const std::string& path) { return at(path).getInChildren<eng::Text>()->text; }
    void startBattle() {
        tap("MainWindow/Stand/BattleButton");
        ASSERT_TRUE(ui().JudgeWindowActive(UIWindowID::Playing));
    }
    // The video's answer, and the waiting tip closed as the ad front closes it.
    void video(EventCode code, bool ok) {
        AdControl::Instance().eventDic()->Execute(code, ok);
        ui().HideTip(UITipId::WaitingTip);
    }
    SceneControl& control() { return *SceneControl::Instance(); }
    bool battleFieldOn() { return at("SceneStart").activeSelf(); }
    void expectBackHome() {
        s->advance(1.0);  // the dialog's closing animation
        EXPECT_TRUE(ui().JudgeWindowActive(UIWindowID::Main));
        EXPECT_FALSE(ui().JudgeWindowActive(UIWindowID::Playing));
        EXPECT_FALSE(battleFieldOn());
        EXPECT_FALSE(SceneManager::Instance().isPlaying);
        EXPECT_FALSE(ui().JudgeDlgActive());
    }
    int64_t jewels() { return CurrencyMgr::Instance().GetJewel(); }
    int64_t keys() { return CurrencyMgr::Instance().GetBoxKey(); }
    int64_t gold() { return CurrencyMgr::Instance().GetGold(); }
    int64_t currency(CurrencyType t) {
        return t == CurrencyType::Gold ? gold() : t == CurrencyType::Jewel ? jewels() : keys();
    }
};

TEST_F(BattleScreensTest, BattleOpensThePlayWindowStartsTheStageAndTheFingerFliesTheCraft) {
    start(3);
    EXPECT_FALSE(battleFieldOn());
    startBattle();
    EXPECT_TRUE(battleFieldOn());
    EXPECT_EQ(control().phase(), SceneControl::Phase::Playing);
    EXPECT_GT(Spawner::Instance()->EnemyTotalNum(), 0);
    EXPECT_EQ(text("PlayWindow/NewLevelText"), "Stage 3");
    EXPECT_EQ(text("PlayWindow/StageRow/Left"), "2");
    EXPECT_EQ(text("PlayWindow/StageRow/Right"), "4");
    EXPECT_TRUE(open("PlayWindow/Pause"));

    // A press anywhere on the battle screen reaches the craft: the overlay goes and the craft follows.
    Player& craft = *Player::Instance();
    const eng::Vec2 from{360, 1000};
    s->frame(kFrame, {finger(eng::InputEvent::Type::PointerDown, from)});
    EXPECT_FALSE(open("PlayWindow/Pause"));
    const float x0 = craft.owner().transform().position.x;
    s->frame(kFrame, {finger(eng::InputEvent::Type::PointerMove, {460, 1000})});
    EXPECT_GT(craft.owner().transform().position.x, x0 + 0.5f);
    s->frame(kFrame, {finger(eng::InputEvent::Type::PointerUp, {460, 1000})});
    EXPECT_TRUE(open("PlayWindow/Pause"));
}

TEST_F(BattleScreensTest, TheBarStaysBelowFullUntilTheStageIsPassed) {
    start(1);
    startBattle();
    EXPECT_FALSE(open("PlayWindow/StageRow/Left"));  // no stage before the first
    const int total = Spawner::Instance()->EnemyTotalNum();
    BattleNotices::Instance().progress(total / 2);
    s->advance(1.0);
    BattleNotices::Instance().progress(total);  // more than the stage holds
    s->advance(1.0);
    PlayWindow& w = *PlayWindow::Instance();
    EXPECT_FLOAT_EQ(w.fillAmount(), 0.99f);
    BattleNotices::Instance().progress(1);
    EXPECT_EQ(text("PlayWindow/ProgressBar/FillText"), "99%");
    BattleNotices::Instance().levelPassed();
    EXPECT_FLOAT_EQ(w.fillAmount(), 1.f);
    EXPECT_EQ(text("PlayWindow/ProgressBar/FillText"), "100%");
}

TEST_F(BattleScreensTest, ADefeatOffersOneReviveOnlyForAPaidVideoThenTheDefeatDialogPaysAndGoesHome) {
    start(3);
    startBattle();
    control().GameOver();
    ASSERT_TRUE(open("ReviveDlg"));
    EXPECT_EQ(text("ReviveDlg/Panel/CountText"), "7");

    tap("ReviveDlg/Panel/ReviveButton");
    video(EventCode::Revive, false);  // the video did not pay: no revive
    EXPECT_EQ(control().phase(), SceneControl::Phase::ReviveOffered);
    EXPECT_FALSE(SceneManager::Instance().isPlaying);
    EXPECT_TRUE(open("ReviveDlg"));

    tap("ReviveDlg/Panel/ReviveButton");
    video(EventCode::Revive, true);
    EXPECT_EQ(control().phase(), SceneControl::Phase::Playing);
    s->advance(1.0);
    EXPECT_FALSE(open("ReviveDlg"));

    // The second game over of the battle goes straight to the defeat dialog.
    control().GameOver();
    s->advance(1.0);
    EXPECT_FALSE(open("ReviveDlg"));
    ASSERT_TRUE(open("DefeateDlg"));
    // The bar is empty: the prize is the current air-box plane's price in coins.
    const PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    const int64_t price = planes.GetPlaneMergeInfo(planes.GetCurAirBoxLevel())->initialPrice;
    const int64_t before = gold();
    tap("DefeateDlg/Panel/ReturnButton");
    EXPECT_EQ(gold(), before + price);
    EXPECT_EQ(SceneManager::Instance().CurLevel(), 3);  // a defeat keeps the stage
    expectBackHome();
}

TEST_F(BattleScreensTest, TheReviveOfferRunsOutIntoTheDefeatDialog) {
    start(3);
    startBattle();
    control().GameOver();
    s->advance(6.0);
    EXPECT_TRUE(open("ReviveDlg"));
    EXPECT_EQ(text("ReviveDlg/Panel/CountText"), "1");
    s->advance(0.5);
    EXPECT_TRUE(open("DefeateDlg"));
}

// Passes the stage being played and waits for the craft's fly-out and the success dialog.
void passStage(GameSession& s) {
    SceneControl::Instance()->PassLevel();
    for (int i = 0; i < 600 && !UIMgr::Instance()->JudgeDlgActive(); ++i) s.advance(kFrame);
    s.advance(1.0);  // the dialog's opening animation
}

TEST_F(BattleScreensTest, AWonBossStagePaysJewelsAndAKeyStoresTheNextStageAndGoesHome) {
    start(10);
    startBattle();
    passStage(*s);
    ASSERT_TRUE(open("SuccessDlg"));
    EXPECT_EQ(s->prefs().getInt(SceneManager::Key_curLevel, 0), 11);
    EXPECT_TRUE(open("SuccessDlg/Panel/BossAward"));
    EXPECT_FALSE(open("SuccessDlg/Panel/NormalAward"));
    EXPECT_EQ(text("SuccessDlg/Panel/BossAward/AwardText"), "x4");
    const int64_t j = jewels(), k = keys();
    tap("SuccessDlg/Panel/ReturnButton");
    EXPECT_EQ(jewels(), j + 4);
    EXPECT_EQ(keys(), k + 1);
    expectBackHome();
}

TEST_F(BattleScreensTest, OnlyAStageWithThePickOffersToOpenAllItsCards) {
    for (const auto& [stage, offered] : {std::pair{7, true}, std::pair{10, false}}) {
        SCOPED_TRACE(stage);
        s.reset();  // one fresh game per case
        s = GameSession::forTests();
        start(stage);
        startBattle();
        passStage(*s);
        ASSERT_TRUE(open("SuccessDlg"));
        EXPECT_EQ(open("SuccessDlg/Panel/OpenAllButton"), offered);
    }
}

TEST_F(BattleScreensTest, AStageWonInBattleReportsTheStageJustClearedAndFliesOutWithoutTheCallToTouch) {
    struct Case {
        int stage;
        bool milestone;  // "Stage<N>" goes to attribution: every 20th stage from 40, always from 100
        const char* complete;
    };
    for (const Case c : {Case{99, false, "98"}, Case{100, true, "99"}}) {
        SCOPED_TRACE(c.stage);
        s.reset();  // one fresh game per case
        s = GameSession::forTests();
        s->prefs().setInt("Key_Vantorix_MaxUnlockPlaneLevel", 40);  // a plane let into these stages
        s->prefs().setInt("Key_Vantorix_CurPlaneLevel", 40);
        start(c.stage);
        startBattle();
        // The finger held on the craft and swept from side to side, every shot ending its virus and
        // nothing ending the run, until the stage is won.
        Player& craft = *Player::Instance();
        craft.firePower = 1'000'000'000'000;
        craft.isInvincible = true;
        craft.invincibleTimer = 1e6f;
        s->frame(kFrame, {finger(eng::InputEvent::Type::PointerDown, {360, 1000})});
        for (int i = 0; i < 60 * 180 && control().phase() == SceneControl::Phase::Playing; ++i) {
            const float x = 360 + 300 * std::sin(static_cast<float>(i) * 0.02f);
            s->frame(kFrame, {finger(eng::InputEvent::Type::PointerMove, {x, 1000})});
        }
        ASSERT_EQ(control().phase(), SceneControl::Phase::FlyingOut);
        s->frame(kFrame, {finger(eng::InputEvent::Type::PointerUp, {360, 1000})});
        s->advance(0.3);
        EXPECT_FALSE(open("PlayWindow/Pause")) << "the call to touch during the fly-out";
        EXPECT_EQ(text("PlayWindow/ProgressBar/FillText"), "100%");
        const AnalyticsSink& sink = AnalyticsSink::Instance();
        const auto complete = sink.of(kEventAnalyticsSink, "LevelComplete");
        ASSERT_EQ(complete.size(), 1u);
        EXPECT_EQ(complete[0].values, (AnalyticsValues{{"value", c.complete}}));
        const std::string milestone = "Stage" + std::to_string(c.stage);
        EXPECT_EQ(sink.of(kAttributionSink, milestone).size(), c.milestone ? 1u : 0u);
        EXPECT_TRUE(sink.of(kAttributionSink, "Stage" + std::to_string(c.stage + 1)).empty());
    }
}

TEST_F(BattleScreensTest, TheTripleVideoPaysOnlyWhenItPaid) {
    start(7);
    startBattle();
    passStage(*s);
    ASSERT_TRUE(open("SuccessDlg/Panel/NormalVedioButton"));
    const int64_t j = jewels(), k = keys();
    tap("SuccessDlg/Panel/NormalVedioButton");
    video(EventCode::SuccessReceiveMore, false);
    EXPECT_EQ(jewels(), j);
    EXPECT_TRUE(open("SuccessDlg"));
    tap("SuccessDlg/Panel/NormalVedioButton");
    video(EventCode::SuccessReceiveMore, true);
    EXPECT_EQ(jewels(), j + 6);  // 3 x (2 x 7 / 5)
    EXPECT_EQ(keys(), k + 1);
    expectBackHome();
}

TEST_F(BattleScreensTest, ANormalStagePaysThePickedCardAndOnlyThenLetsThePlayerCollect) {
    start(7);
    startBattle();
    passStage(*s);
    SuccessDlg& dlg = *ui().dlg(UIDlgId::SuccessDlg)->owner().get<SuccessDlg>();
    EXPECT_FALSE(open("SuccessDlg/Panel/ReturnButton"));
    EXPECT_FALSE(open("SuccessDlg/Panel/CloseButton"));
    const int64_t before = currency(dlg.cards[1].prize.currencyType);
    tap("SuccessDlg/Panel/NormalAward/Card1");
    tap("SuccessDlg/Panel/NormalAward/Card2");  // one card only
    EXPECT_TRUE(dlg.cards[1].isOpen);
    EXPECT_FALSE(dlg.cards[2].isOpen);
    const CardInfo prize = dlg.cards[1].prize;
    EXPECT_EQ(currency(prize.currencyType), before + prize.number);
    ASSERT_TRUE(open("SuccessDlg/Panel/ReturnButton"));
    const int64_t j = jewels(), k = keys(), g = gold();
    tap("SuccessDlg/Panel/ReturnButton");
    EXPECT_EQ(jewels(), j);  // collecting a normal stage pays nothing more
    EXPECT_EQ(keys(), k);
    EXPECT_EQ(gold(), g);
    EXPECT_EQ(SceneManager::Instance().CurLevel(), 8);
    expectBackHome();
}

TEST_F(BattleScreensTest, APickedCardTurnsOverAfterItIsPaidOnceAndTheWayBackIsThereAtOnce) {
    start(7);
    startBattle();
    passStage(*s);
    SuccessDlg& dlg = *ui().dlg(UIDlgId::SuccessDlg)->owner().get<SuccessDlg>();
    PickCard& c = dlg.cards[0];
    const CardInfo prize = c.prize;
    const int64_t before = currency(prize.currencyType);
    tap("SuccessDlg/Panel/NormalAward/Card0");
    // Paid, and the way home offered, on the press: not when the card lands.
    EXPECT_EQ(currency(prize.currencyType), before + prize.number);
    EXPECT_TRUE(open("SuccessDlg/Panel/ReturnButton"));
    EXPECT_TRUE(c.back->activeSelf());
    EXPECT_FALSE(c.face->activeSelf());

    s->advance(0.45);  // popped, now turning its back away: it narrows
    EXPECT_TRUE(c.back->activeSelf());
    EXPECT_LT(c.back->transform().scale.x, 0.9f);
    s->advance(0.3);  // past the edge: the face turns in
    EXPECT_FALSE(c.back->activeSelf());
    ASSERT_TRUE(c.face->activeSelf());
    EXPECT_TRUE(c.glow->activeSelf());
    EXPECT_LT(c.face->transform().scale.x, 0.99f);
    s->advance(0.5);
    EXPECT_FLOAT_EQ(c.face->transform().scale.x, 1.f);
    EXPECT_FLOAT_EQ(c.face->transform().rotation.y, 0.f);
    EXPECT_EQ(currency(prize.currencyType), before + prize.number);  // landing pays nothing

    // The video turns the two others, and pays only those.
    const CardInfo a = dlg.cards[1].prize, b = dlg.cards[2].prize;
    const int64_t j = jewels(), k = keys();
    tap("SuccessDlg/Panel/OpenAllButton");
    video(EventCode::OpenAllCard, true);
    auto paid = [&](CurrencyType t) {
        return (a.currencyType == t ? a.number : 0) + (b.currencyType == t ? b.number : 0);
    };
    EXPECT_EQ(jewels(), j + paid(CurrencyType::Jewel));
    EXPECT_EQ(keys(), std::min<int64_t>(3, k + paid(CurrencyType::BoxKey)));
    s->advance(1.0);
    for (const PickCard& card : dlg.cards) {
        EXPECT_TRUE(card.isOpen);
        EXPECT_TRUE(card.face->activeSelf());
        EXPECT_FLOAT_EQ(card.face->transform().scale.x, 1.f);
    }
}

TEST_F(BattleScreensTest, LeavingWhileACardTurnsPaysOnceAndTheNextPickStartsFaceDown) {
    start(7);
    startBattle();
    passStage(*s);
    SuccessDlg& dlg = *ui().dlg(UIDlgId::SuccessDlg)->owner().get<SuccessDlg>();
    tap("SuccessDlg/Panel/NormalAward/Card2");
    s->advance(0.4);  // mid-turn
    const int64_t j = jewels(), k = keys(), g = gold();
    tap("SuccessDlg/Panel/ReturnButton");
    expectBackHome();
    EXPECT_EQ(jewels(), j);
    EXPECT_EQ(keys(), k);
    EXPECT_EQ(gold(), g);

    // The next won stage reuses the cards: every one face down, whole, and not left half turned.
    startBattle();
    passStage(*s);
    for (const PickCard& card : dlg.cards) {
        EXPECT_FALSE(card.isOpen);
        EXPECT_TRUE(card.back->activeSelf());
        EXPECT_FALSE(card.face->activeSelf());
        EXPECT_FALSE(card.glow->activeSelf());
        EXPECT_FLOAT_EQ(card.back->transform().scale.x, 1.f);
        EXPECT_FLOAT_EQ(card.back->transform().rotation.y, 0.f);
    }
    EXPECT_FALSE(open("SuccessDlg/Panel/ReturnButton"));
}

TEST_F(BattleScreensTest, BackInABattleAsksToLeaveItHoldsTheFightAndLeavingKeepsTheStageAndPaysNothing) {
    start(3);
    startBattle();
    int quits = 0;
    GameSession::current().quitGame = [&] { ++quits; };
    ui().OnBackKey();
    s->advance(0.5);
    ASSERT_TRUE(open("ExitTip"));
    EXPECT_EQ(text("ExitTip/Panel/Title"), "Leave the battle?");
    EXPECT_EQ(text("ExitTip/Panel/SureButton"), "Leave");
    EXPECT_FALSE(SceneManager::Instance().isPlaying);  // no virus reaches the craft while asked
    tap("ExitTip/Panel/CancelButton");
    s->advance(0.5);
    EXPECT_FALSE(open("ExitTip"));
    EXPECT_TRUE(SceneManager::Instance().isPlaying);
    EXPECT_EQ(control().phase(), SceneControl::Phase::Playing);

    ui().OnBackKey();
    s->advance(0.5);
    const int64_t j = jewels(), k = keys(), g = gold();
    tap("ExitTip/Panel/SureButton");
    expectBackHome();
    EXPECT_EQ(quits, 0);  // the battle is left, not the game
    EXPECT_EQ(control().phase(), SceneControl::Phase::Idle);
    EXPECT_EQ(SceneManager::Instance().CurLevel(), 3);
    EXPECT_EQ(s->prefs().getInt(SceneManager::Key_curLevel, 0), 3);
    EXPECT_EQ(jewels(), j);
    EXPECT_EQ(keys(), k);
    EXPECT_EQ(gold(), g);
    EXPECT_FALSE(SceneManager::Instance().isPlaying);  // the question's hold is not undone at home

    // Over the airfield the question is the airfield's and quits.
    ui().OnBackKey();
    s->advance(0.5);
    EXPECT_EQ(text("ExitTip/Panel/Title"), "Leave the airfield?");
    tap("ExitTip/Panel/SureButton");
    EXPECT_EQ(quits, 1);
    s->advance(0.5);

    // The stage is played again from its start, with its revive.
    startBattle();
    EXPECT_EQ(text("PlayWindow/NewLevelText"), "Stage 3");
    control().GameOver();
    EXPECT_TRUE(control().reviveOffered());
}

TEST_F(BattleScreensTest, AStageWonWhileTheLeaveQuestionIsOpenStillEndsInItsSuccessDialog) {
    start(7);
    startBattle();
    ui().OnBackKey();
    s->advance(0.5);
    ASSERT_TRUE(open("ExitTip"));
    control().PassLevel();            // the last shots land while the player is asked
    tap("ExitTip/Panel/SureButton");  // too late to leave: the stage is won
    passStage(*s);
    EXPECT_FALSE(open("ExitTip"));
    ASSERT_TRUE(open("SuccessDlg"));
    EXPECT_TRUE(ui().JudgeWindowActive(UIWindowID::Playing));
    EXPECT_EQ(s->prefs().getInt(SceneManager::Key_curLevel, 0), 8);
    tap("SuccessDlg/Panel/NormalAward/Card0");
    tap("SuccessDlg/Panel/ReturnButton");
    expectBackHome();
}

TEST_F(BattleScreensTest, ThePassDialogPlaysTheStageAgainInPlace) {
    start(4);
    startBattle();
    BattleNotices::Instance().progress(2);
    s->advance(1.0);
    ASSERT_GT(PlayWindow::Instance()->fillAmount(), 0.f);
    ui().ShowDlg(UIDlgId::PassDlg);
    s->advance(0.5);
    ASSERT_TRUE(open("PassDlg"));
    tap("PassDlg/Panel/NextButton");
    s->advance(0.5);
    EXPECT_FALSE(open("PassDlg"));
    EXPECT_TRUE(SceneManager::Instance().isPlaying);
    EXPECT_EQ(control().phase(), SceneControl::Phase::Playing);
    EXPECT_FLOAT_EQ(PlayWindow::Instance()->fillAmount(), 0.f);
    EXPECT_EQ(text("PlayWindow/NewLevelText"), "Stage 4");
    EXPECT_TRUE(ui().JudgeWindowActive(UIWindowID::Playing));
}

TEST_F(BattleScreensTest, TheWingPlaneTipPopsOpenEachTimeItIsShown) {
    start(3);
    eng::SceneObject* panel = nullptr;
    for (int shown = 0; shown < 2; ++shown) {
        ui().ShowTip(UITipId::WingPlaneTip);
        panel = &at("WingPlaneTip/Panel");
        EXPECT_LT(panel->transform().scale.x, 0.5f) << "shown " << shown;  // the pop starts small
        s->advance(1.0);
        EXPECT_FLOAT_EQ(panel->transform().scale.x, 1.f);
        tap("WingPlaneTip/Panel/SureButton");
        s->advance(0.5);
        EXPECT_FALSE(open("WingPlaneTip"));
    }
}

TEST_F(BattleScreensTest, APlayersGameHasNoDeveloperPanel) {
    start(3);
    EXPECT_EQ(s->world().find("UIRoot/TempUI"), nullptr);
    EXPECT_EQ(TempUI::Instance(), nullptr);
}

TEST_F(BattleScreensTest, TheDeveloperPanelStartsTheStageAndPlaysItAgainInPlace) {
    DeveloperSettings dev;
    dev.isOpenTest = true;
    start(3, dev);
    TempUI* t = TempUI::Instance();
    ASSERT_NE(t, nullptr);
    t->StartGame();
    EXPECT_TRUE(ui().JudgeWindowActive(UIWindowID::Playing));
    EXPECT_EQ(control().phase(), SceneControl::Phase::Playing);
    EXPECT_EQ(t->stageNum->text, "Stage 3");
    EXPECT_FALSE(t->startGameUI->activeSelf());
    t->ShowEnterNextBtn();
    EXPECT_TRUE(t->enterNextUI->activeSelf());
    control().GameOver();  // a run that ended, then played again from the panel
    t->EnterNextBtnClick();
    EXPECT_EQ(control().phase(), SceneControl::Phase::Playing);
    EXPECT_TRUE(SceneManager::Instance().isPlaying);
    EXPECT_FALSE(t->enterNextUI->activeSelf());
}

}  // namespace
}  // namespace vx
