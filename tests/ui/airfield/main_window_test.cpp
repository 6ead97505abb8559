#include "ui/airfield/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "core/params.h"
#include "core/plane_particles.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/art/sprites.h"
#include "presentation/showcase/show_stand.h"
#include "progression/air_box_mgr.h"
#include "services/ads_manager.h"
#include "support/main_screen.h"
#include "support/recording_tip.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

using test::RecordingTip;

// The game scene of a returning player (tutorial done) on a board that earns nothing, so that no income
// tick moves the coins under the test; dialogs and tips the game does not have yet stand in as plain
// panels, registered after the game's own.
class MainScreenTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        s->prefs().setString("Key_Vantorix_MergeInfo", "0;0;0;0;");
    }

    // `missing`: a dialog the game does not have and that gets no stand-in.
    void start(DeveloperSettings dev = {}, UIDlgId missing = UIDlgId::None) {
        missing_ = missing;
        startGame(dev);
        if (HasFatalFailure()) return;
        mw = MainWindow::Instance();
        ASSERT_NE(mw, nullptr);
    }
    void beforeFirstFrame(Launch& l) override {
        root = l.uiMgr;
        mgr = root->get<UIMgr>();
        for (int id = 1; id <= 17; ++id)
            if (static_cast<UIDlgId>(id) != missing_) standInDlg(static_cast<UIDlgId>(id));
        for (UITipId id : {UITipId::GuideHintTip, UITipId::KeyContainerTip, UITipId::FreeLevelUpTip})
            standInTip(id);
        eng::SceneObject& playing = eng::uiElement(*root, "StandInPlaying");
        playing.setActive(false);
        mgr->uiWindows.push_back(&playing.add<NewUIWindow>(UIWindowID::Playing));
    }
    void standInDlg(UIDlgId id) {
        for (NewUIDlg* d : mgr->uiDlgs)
            if (d->dlg == id) return;
        eng::SceneObject& o = eng::uiElement(*root, "StandInDlg" + std::to_string(static_cast<int>(id)));
        o.setActive(false);
        mgr->uiDlgs.push_back(&o.add<NewUIDlg>(id));
    }
    void standInTip(UITipId id) {
        for (NewUITip* t : mgr->uiTips)
            if (t->tip == id) return;
        eng::SceneObject& o = eng::uiElement(*root, "StandInTip" + std::to_string(static_cast<int>(id)));
        o.setActive(false);
        mgr->uiTips.push_back(&o.add<NewUITip>(id));
        o.add<RecordingTip>();
    }
    bool dlgOpen(UIDlgId id) const { return mgr->dlg(id) && mgr->dlg(id)->owner().activeSelf(); }
    RecordingTip* recorder(UITipId id) const {
        return mgr->tip(id) ? mgr->tip(id)->owner().get<RecordingTip>() : nullptr;
    }
    eng::SceneObject* find(const std::string& path) const { return s->world().find(path); }
    bool shown(const std::string& path) const {
        eng::SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        eng::SceneObject* o = find(path);
        eng::Text* t = o ? o->getInChildren<eng::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void key(eng::Key k) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::KeyDown;
        e.key = k;
        s->frame(kFrame, {e});
        e.type = eng::InputEvent::Type::KeyUp;
        s->frame(kFrame, {e});
    }
    bool logged(const std::string& part) const {
        for (const auto& line : s->recentLog)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    eng::SceneObject* root = nullptr;
    UIMgr* mgr = nullptr;
    MainWindow* mw = nullptr;
    UIDlgId missing_ = UIDlgId::None;
};

// ---- Counters ----

struct CountCase {
    int64_t change;     // added (negative: spent)
    int64_t firstStep;  // what the first pass moves, in the frame of the change
    int framesToLand;   // further frames until the display shows the amount
};

class CounterRoll : public MainScreenTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CounterRoll, CountsTowardsTheAmountInAboutThirtyFramesAndLandsOnIt) {
    start();
    const CountCase c = GetParam();
    CurrencyMgr& coins = CurrencyMgr::Instance();
    const int64_t from = coins.GetGold();
    ASSERT_EQ(mw->beforeGold, from);
    if (c.change > 0)
        coins.AddCurrency(CurrencyType::Gold, c.change);
    else
        ASSERT_TRUE(coins.SpendCurrency(CurrencyType::Gold, -c.change));
    const int64_t target = from + c.change;
    EXPECT_EQ(mw->beforeGold, from + c.firstStep);
    int64_t last = mw->beforeGold;
    for (int f = 1; f < c.framesToLand; ++f) {
        s->frame(kFrame);
        EXPECT_NE(mw->beforeGold, target) << "landed early, frame " << f;
        // Always towards the amount, never past it.
        EXPECT_EQ(mw->beforeGold > last, c.change > 0);
        last = mw->beforeGold;
    }
    s->frame(kFrame);
    EXPECT_EQ(mw->beforeGold, target);
    EXPECT_EQ(mw->goldText->text, Common::ConvertIntToString(target));
    s->advance(0.5);
    EXPECT_EQ(mw->beforeGold, target);
}

INSTANTIATE_TEST_SUITE_P(Changes, CounterRoll,
                         ::testing::Values(CountCase{10, 1, 9},         // a step under 1 becomes 1
                                           CountCase{3000, 100, 29},    // 1/30 of the change a frame
                                           CountCase{-500, -16, 31}));  // a spend counts down

TEST_F(MainScreenTest, TheCoinIconPulsesWhileTheCountRunsAndTheGemCounterRollsOnItsOwn) {
    start();
    CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, 60);
    s->advance(0.05);
    EXPECT_GT(mw->jewelImage->transform().scale.x, 1.f);
    EXPECT_FLOAT_EQ(mw->goldImage->transform().scale.x, 1.f);
    s->advance(0.5);
    EXPECT_EQ(mw->beforeJewel, 60);
    EXPECT_FLOAT_EQ(mw->jewelImage->transform().scale.x, 1.f);
}

TEST_F(MainScreenTest, TheCountersReAimEveryThreeSecondsWithoutANotice) {
    start();
    s->advance(0.5);
    mw->beforeGold = 0;  // the display has fallen behind, and no change notice comes
    s->advance(2.0);
    EXPECT_EQ(mw->beforeGold, 0);
    s->advance(1.2);
    EXPECT_EQ(mw->beforeGold, CurrencyMgr::Instance().GetGold());
}

// ---- Countdowns ----

TEST_F(MainScreenTest, NoFreeSpinShowsTheWheelCountdownUntilTheSpinComes) {
    s->prefs().setString(Common::Key_TurnTableNumber, "0");
    start();
    EXPECT_FALSE(mw->turnHintMarker->activeSelf());
    EXPECT_FALSE(mw->turnHintGo->activeSelf());
    EXPECT_TRUE(mw->turnTableTimeText->owner().activeInHierarchy());
    s->advance(10);
    const std::string name(Common::turnTableStr);
    EXPECT_NEAR(TimerMgr::Instance().GetCurTimerSeconds(name), 170, 0.1);
    EXPECT_EQ(mw->turnTableTimeText->text, TimerMgr::Instance().GetCruTimerData(name));
    EXPECT_EQ(mw->turnTableTimeText->text.substr(0, 4), "02:4");
    s->advance(171);
    EXPECT_TRUE(mw->turnHintMarker->activeSelf());
    EXPECT_TRUE(mw->turnHintGo->activeSelf());
    EXPECT_FALSE(mw->turnTableTimeText->owner().activeInHierarchy());
    EXPECT_EQ(s->prefs().getString(Common::Key_TurnTableNumber), "1");
}

TEST_F(MainScreenTest, AnAbsentSpinCountIsOneFreeSpin) {
    start();
    EXPECT_TRUE(mw->turnHintMarker->activeSelf());
    EXPECT_TRUE(mw->turnHintGo->activeSelf());
}

TEST_F(MainScreenTest, TheFreeAirDropBoxWaitsForAPlaneAboveLevelFive) {
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 5);
    start();
    EXPECT_FALSE(mw->airDropTimerGo->activeSelf());
    s->advance(61);
    EXPECT_EQ(mw->airdropGo, nullptr);
}

TEST_F(MainScreenTest, TheFreeAirDropBoxComesAfterAMinuteAndTappingItOpensTheDialogAndRestartsTheWait) {
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 6);
    start();
    EXPECT_TRUE(mw->airDropTimerGo->activeSelf());
    s->advance(15);
    const std::string name(Common::airDropBoxStr);
    EXPECT_EQ(mw->airDropTimeText->text, TimerMgr::Instance().GetCruTimerData(name));
    EXPECT_EQ(mw->airDropTimeText->text.substr(0, 4), "00:4");
    s->advance(46);
    ASSERT_NE(mw->airdropGo, nullptr);
    EXPECT_TRUE(mw->airdropGo->activeInHierarchy());
    EXPECT_FALSE(mw->airDropTimerGo->activeSelf());
    // A second expiry while the box waits makes no second box.
    mw->ShowAirdropBox_Free_AD();
    EXPECT_EQ(mw->airDropBoxParent->children().size(), 1u);

    tap(mw->airdropGo->path());
    EXPECT_TRUE(dlgOpen(UIDlgId::AirDropBoxDlg));
    EXPECT_EQ(mw->airdropGo, nullptr);
    s->frame(kFrame);
    EXPECT_TRUE(mw->airDropTimerGo->activeSelf());
    EXPECT_NEAR(TimerMgr::Instance().GetCurTimerSeconds(name), 60, 0.1);
}

TEST_F(MainScreenTest, TheAirDropBoxIsCountedWhenItAppearsAndTheCrateBadgeFollowsTheQueue) {
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 9);
    start();
    s->recentLog.clear();
    mw->ShowAirdropBox_Free_AD();
    ASSERT_NE(mw->airdropGo, nullptr);
    EXPECT_TRUE(logged("StatisticsID10"));
    s->recentLog.clear();
    mw->ShowAirdropBox_Free_AD();  // already on screen: no second box, no second count
    EXPECT_FALSE(logged("StatisticsID10"));

    // Crates queue and land without a coin changing: the badge shows it within the frame.
    const int64_t coins = CurrencyMgr::Instance().GetGold();
    EXPECT_FALSE(mw->airPlaneGo->activeSelf());
    for (const char* count : {"1", "2"}) {
        AirBoxMgr::Instance().AddAirBox({3, AirBoxType::FreeBox});
        s->frame(kFrame);
        EXPECT_TRUE(mw->airPlaneGo->activeSelf());
        EXPECT_EQ(mw->airPlaneNumberText->text, count);
    }
    AirBoxMgr::Instance().UpdateCreateAirBox();
    s->frame(kFrame);
    EXPECT_FALSE(mw->airPlaneGo->activeSelf());
    EXPECT_EQ(CurrencyMgr::Instance().GetGold(), coins);
}

TEST_F(MainScreenTest, AnAirDropCountdownThatRanOutWhileAwayBringsTheBoxAtOnce) {
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 9);
    s->prefs().setString(TimerMgr::Key_TimersData, std::string(Common::airDropBoxStr) + "," +
                                                       eng::formatDateTime(s->clock().now() - 500) + ",60;");
    start();
    s->advance(0.1);
    ASSERT_NE(mw->airdropGo, nullptr);
    EXPECT_TRUE(mw->airdropGo->activeInHierarchy());
}

// ---- Return from the background ----

TEST_F(MainScreenTest, ComingBackAfterThreeMinutesOrMoreOpensTheOfflineDialog) {
    s->prefs().setString("Key_Vantorix_MergeInfo", "5;0;0;0;");  // something to pay for the time away
    start();
    struct Case {
        std::string leftAt;
        bool opens;
    };
    const double now = s->clock().now();
    for (const Case& c :
         {Case{eng::formatDateTime(now - 179), false}, Case{eng::formatDateTime(now - 180), true},
          Case{eng::formatDateTime(now - 7200), true}, Case{"yesterday", false}, Case{"", false}}) {
        mgr->HideDlg(UIDlgId::OffLineDlg);
        s->prefs().setString(Common::Key_OffLineEarning, c.leftAt);
        s->world().notifyPause(false);
        EXPECT_EQ(dlgOpen(UIDlgId::OffLineDlg), c.opens) << "left at \"" << c.leftAt << "\"";
    }
}

TEST_F(MainScreenTest, GoingToTheBackgroundAndComingBackAtOnceOpensNothing) {
    start();
    s->world().notifyPause(true);  // the window manager writes the leave time
    s->world().notifyPause(false);
    EXPECT_FALSE(dlgOpen(UIDlgId::OffLineDlg));
}

// ---- Battle start ----

struct GateCase {
    int stage, plane;
    GuideStageType hint;  // None: the battle starts
};

class BattleGate : public MainScreenTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(BattleGate, LateStagesNeedAStrongEnoughPlane) {
    const GateCase c = GetParam();
    s->prefs().setInt("Key_curLevel", c.stage);
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, c.plane);
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_CurPlaneLevel, c.plane);
    start();
    RecordingTip* hint = recorder(UITipId::GuideHintTip);
    ASSERT_NE(hint, nullptr);
    hint->got.clear();  // the hints of the show itself
    tap("MainWindow/Stand/BattleButton");
    if (c.hint == GuideStageType::None) {
        EXPECT_TRUE(hint->got.empty());
        EXPECT_TRUE(mgr->JudgeWindowActive(UIWindowID::Playing));
        EXPECT_FALSE(mgr->JudgeWindowActive(UIWindowID::Main));
    } else {
        ASSERT_EQ(hint->got.size(), 1u);
        EXPECT_EQ(hint->got[0]->GetInt(), static_cast<int>(c.hint));
        EXPECT_TRUE(mgr->JudgeWindowActive(UIWindowID::Main));
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, BattleGate,
                         ::testing::Values(GateCase{59, 1, GuideStageType::None},
                                           GateCase{60, 19, GuideStageType::LevelLimit20},
                                           GateCase{60, 20, GuideStageType::None},
                                           GateCase{80, 26, GuideStageType::LevelLimit27},
                                           GateCase{95, 29, GuideStageType::LevelLimit30},
                                           GateCase{150, 32, GuideStageType::LevelLimit33},
                                           GateCase{170, 36, GuideStageType::LevelLimit37},
                                           GateCase{170, 37, GuideStageType::None}));

TEST_F(MainScreenTest, TheTestPeriodLiftsTheLevelLimits) {
    s->prefs().setInt("Key_curLevel", 60);
    start();
    AdsManager::Instance()._isInTestDateTime = true;
    recorder(UITipId::GuideHintTip)->got.clear();  // the hints of the show itself
    tap("MainWindow/Stand/BattleButton");
    EXPECT_TRUE(recorder(UITipId::GuideHintTip)->got.empty());
    EXPECT_TRUE(mgr->JudgeWindowActive(UIWindowID::Playing));
}

TEST_F(MainScreenTest, TheFirstBattleOfTheTutorialMovesItOn) {
    s->prefs().setString("Key_Corvane_GuideStatue", "1");
    start();
    tap("MainWindow/Stand/BattleButton");
    EXPECT_EQ(GuideMgr::Instance().GetGuideSate(), GuideStep::Two_PlayGame);
    EXPECT_EQ(s->prefs().getString("Key_Corvane_GuideStatue"), "2");
}

// ---- Keys ----

struct KeyCase {
    int keys;
    bool drawOpens;
};

class KeyContainer : public MainScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyContainer, ShowsOneIconPerKeyAndAFullContainerOpensTheCardDraw) {
    const KeyCase c = GetParam();
    s->prefs().setString(CurrencyMgr::Key_Vantorix_BoxKeyNumber, std::to_string(c.keys));
    start();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mw->keyGoArray[static_cast<size_t>(i)]->activeSelf(), i < c.keys) << i;
    EXPECT_EQ(mw->maskGo->activeSelf(), c.keys > 0);
    if (c.keys > 0) {
        s->advance(0.25);
        EXPECT_GT(mw->keyGoArray[static_cast<size_t>(c.keys - 1)]->transform().scale.x, 2.f);
    }
    s->advance(0.8);
    EXPECT_FALSE(mw->maskGo->activeSelf());
    EXPECT_EQ(dlgOpen(UIDlgId::LuckDrawDlg), c.drawOpens);
    EXPECT_EQ(mw->keyText->text, std::to_string(c.keys) + "/3");
}

INSTANTIATE_TEST_SUITE_P(Counts, KeyContainer,
                         ::testing::Values(KeyCase{0, false}, KeyCase{1, false}, KeyCase{2, false},
                                           KeyCase{3, true}));

TEST_F(MainScreenTest, TappingTheKeysTellsHowManyAreCollected) {
    s->prefs().setString(CurrencyMgr::Key_Vantorix_BoxKeyNumber, "2");
    start();
    s->advance(1);
    tap("TopBar/KeyPill");
    RecordingTip* tip = recorder(UITipId::KeyContainerTip);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->got.size(), 1u);
    EXPECT_EQ(tip->got[0]->GetString(), "Key is collecting...(Own:2/3)");
}

TEST_F(MainScreenTest, TappingAFullKeyContainerOpensTheCardDraw) {
    s->prefs().setString(CurrencyMgr::Key_Vantorix_BoxKeyNumber, "3");
    start();
    s->advance(1);
    mgr->HideDlg(UIDlgId::LuckDrawDlg);
    tap("TopBar/KeyPill");
    EXPECT_TRUE(dlgOpen(UIDlgId::LuckDrawDlg));
    EXPECT_TRUE(recorder(UITipId::KeyContainerTip)->got.empty());
}

// ---- Hub ----

TEST_F(MainScreenTest, EveryHubButtonOpensItsDialog) {
    start();
    s->advance(1);
    const std::pair<const char*, UIDlgId> buttons[] = {
        {"TopBar/SettingsButton", UIDlgId::SettingDlg}, {"Hub/TaskButton", UIDlgId::TaskDlg},
        {"Hub/SignInButton", UIDlgId::SignInDlg},       {"Hub/WheelButton", UIDlgId::TurnTableDlg},
        {"Hub/LuckDrawButton", UIDlgId::LuckDrawDlg},   {"Hub/SkinButton", UIDlgId::SkinDlg},
        {"Hub/TimePropButton", UIDlgId::TimePropDlg},   {"InfoBar/SpeedButton", UIDlgId::AddSpeedDlg},
        {"BuyPanel/ShopButton", UIDlgId::ShopDlg},
    };
    for (auto [path, id] : buttons) {
        tap(std::string("MainWindow/") + path);
        EXPECT_TRUE(dlgOpen(id)) << path;
        mgr->HideDlg(id);
    }
}

TEST_F(MainScreenTest, ThePlaneOnTheStandShowsTheStandsEffectsAndNotItsBattleOnes) {
    start();
    eng::SceneObject* plane = find("MainWindow/Stand/Showcase/Plane");
    ASSERT_NE(plane, nullptr);
    auto* fx = plane->get<PlaneModeParticleControl>();
    ASSERT_NE(fx, nullptr);
    // Switched the battle's way (as a model leaving for a battle would be), the next refresh puts it back.
    fx->ParticleControl(ShowParticleType::PlayGame);
    mw->Refresh();
    ASSERT_FALSE(fx->showStandList.empty());
    ASSERT_FALSE(fx->gamePlayList.empty());
    for (const eng::SceneObject* o : fx->showStandList) EXPECT_TRUE(o->activeInHierarchy()) << o->name();
    for (const eng::SceneObject* o : fx->gamePlayList) EXPECT_FALSE(o->activeInHierarchy()) << o->name();
}

TEST_F(MainScreenTest, TheStandTurnsTheCurrentPlanesModelAndALevelUpPutsTheNewOneOnWithItsEffect) {
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 9);
    start();
    ShowStand* stand = ShowStand::Instance();
    ASSERT_NE(stand, nullptr);
    const int level = PlaneMergeMgr::Instance().GetCurPlaneLevel();
    EXPECT_EQ(stand->curModes, level);
    eng::SceneObject* model = find("MainWindow/Stand/Showcase/Plane/Model");
    ASSERT_NE(model, nullptr);
    const std::string before = model->get<eng::Image>()->sprite;
    EXPECT_EQ(before.rfind("stand_" + std::to_string(level) + "_", 0), 0u) << before;
    s->advance(1.0);
    EXPECT_NE(model->get<eng::Image>()->sprite, before) << "the model turns";
    EXPECT_FALSE(shown("MainWindow/Stand/Showcase/Plane/LevelUpEffect"));

    mw->ChangePlaneMaterial(9);
    EXPECT_EQ(stand->curModes, 9);
    EXPECT_EQ(PlaneMergeMgr::Instance().GetCurPlaneLevel(), 9);
    EXPECT_TRUE(shown("MainWindow/Stand/Showcase/Plane/LevelUpEffect"));
    EXPECT_EQ(model->get<eng::Image>()->sprite, ShowStand::pictureName(9, -150));
    s->advance(1.0);
    EXPECT_FALSE(shown("MainWindow/Stand/Showcase/Plane/LevelUpEffect")) << "the effect plays once";

    // A plane switched elsewhere (the gallery, the try-out's end) reaches the stand at the next refresh.
    PlaneMergeMgr::Instance().SwitchPlane(4);
    mw->Refresh();
    EXPECT_EQ(stand->curModes, 4);
}

TEST_F(MainScreenTest, WithoutTheFeatureDialogTheControlsStayAndTheGapIsLogged) {
    start({}, UIDlgId::FeatureDlg);
    mgr->unregisterDlg(UIDlgId::FeatureDlg);
    ASSERT_EQ(mgr->dlg(UIDlgId::FeatureDlg), nullptr);
    const eng::Vec2 before = eng::rectOf(*find("MainWindow/TopBar")).anchoredPosition;
    tap("MainWindow/Stand/Showcase");
    s->advance(0.5);
    EXPECT_EQ(eng::rectOf(*find("MainWindow/TopBar")).anchoredPosition, before);
    EXPECT_TRUE(logged("no dialog registered as 11"));
}

TEST_F(MainScreenTest, TheFeatureDialogOpensAfterTheControlsSlideAwayAndTheyComeBackAfter) {
    start();
    const eng::Vec2 rest = eng::rectOf(*find("MainWindow/TopBar")).anchoredPosition;
    tap("MainWindow/Stand/Showcase");
    EXPECT_FALSE(dlgOpen(UIDlgId::FeatureDlg));
    s->advance(MainWindow::kLeaveSeconds + 0.1);
    EXPECT_TRUE(dlgOpen(UIDlgId::FeatureDlg));
    EXPECT_LT(eng::rectOf(*find("MainWindow/TopBar")).anchoredPosition.y, rest.y - 100);
    mw->RevertMainAnimation();
    s->advance(MainWindow::kLeaveSeconds + 0.1);
    EXPECT_EQ(eng::rectOf(*find("MainWindow/TopBar")).anchoredPosition, rest);
    mw->RevertMainAnimation();  // a second return from where it already is changes nothing
    s->advance(0.5);
    EXPECT_EQ(eng::rectOf(*find("MainWindow/TopBar")).anchoredPosition, rest);
}

// ---- What the screen shows ----

TEST_F(MainScreenTest, TheIncomeAndTheBoostLabelsFollowTheBoosts) {
    s->prefs().setString("Key_Vantorix_MergeInfo", "5;5;0;0;");
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 5);
    start();
    const int64_t base = PlaneMergeMgr::Instance().TotalGoldEarning();
    ASSERT_GT(base, 0);
    EXPECT_EQ(mw->createGoldText->text, Common::ConvertIntToString(base) + "/s");
    EXPECT_EQ(mw->addSpeedText->text, "x100%");
    EXPECT_EQ(mw->earningText->text, "x100%");
    EarningMgr& e = EarningMgr::Instance();
    e.addSpeedTime = 100;
    e.earningTime = 100;
    s->advance(1.1);  // the next tick changes the coins and redraws
    EXPECT_EQ(mw->addSpeedText->text, "x200%");
    EXPECT_EQ(mw->earningText->text, "x500%");
    EXPECT_EQ(mw->createGoldText->text, Common::ConvertIntToString(base * 10) + "/s");
}

TEST_F(MainScreenTest, MarkersShowWhatWaits) {
    start();
    // The sign-in of today is not taken on a fresh record; coins cover the first plane.
    EXPECT_TRUE(mw->signInRedPoint->activeSelf());
    EXPECT_FALSE(mw->grayImageGo->activeSelf());
    EXPECT_FALSE(mw->airPlaneGo->activeSelf());
    ASSERT_TRUE(CurrencyMgr::Instance().SpendCurrency(CurrencyType::Gold, CurrencyMgr::Instance().GetGold()));
    EXPECT_TRUE(mw->grayImageGo->activeSelf());
}

TEST_F(MainScreenTest, DeveloperKeysWorkOnlyWithTheDeveloperLog) {
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 8);
    s->prefs().setString("Key_Vantorix_MergeInfo", "3;0;0;0;");
    DeveloperSettings dev;
    start(dev);
    const int64_t gold = CurrencyMgr::Instance().GetGold();
    key(eng::Key::A);
    key(eng::Key::C);
    EXPECT_EQ(CurrencyMgr::Instance().GetGold(), gold);
    EXPECT_EQ(mw->airdropGo, nullptr);

    Debugger::setDebug(true);
    key(eng::Key::A);
    EXPECT_EQ(CurrencyMgr::Instance().GetGold(), gold + 18000 * PlaneMergeMgr::Instance().TotalGoldEarning());
    key(eng::Key::C);
    EXPECT_NE(mw->airdropGo, nullptr);
    key(eng::Key::Num0);
    EXPECT_EQ(CurrencyMgr::Instance().GetBoxKey(), 3);
    EXPECT_TRUE(dlgOpen(UIDlgId::LuckDrawDlg));
}

TEST_F(MainScreenTest, HidingTheWindowRemovesItsFlyingEffectsAndShowingItAgainRollsNothing) {
    start();
    UIEffectMgr* fx = UIEffectMgr::Instance();
    ASSERT_NE(fx, nullptr);
    fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Gold);
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), 6u);
    mgr->ChangeWindow(UIWindowID::Playing);
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), 0u);
    CurrencyMgr::Instance().AddCurrency(CurrencyType::Gold, 5000);
    mgr->ChangeWindow(UIWindowID::Main);
    EXPECT_EQ(mw->beforeGold, CurrencyMgr::Instance().GetGold());
}

// ---- Layout ----

// What stands on the apron keeps inside the frame line painted on it, on a full board too; the plane and
// the air-drop box stay inside while they bob.
TEST_F(MainScreenTest, OnAFullBoardTheSlotsTheAirDropAndTheShowcaseStayInsideTheApronFrame) {
    s->prefs().setString("Key_Vantorix_MergeInfo", "1;2;3;4;5;6;7;8;9;1;2;3;");
    s->prefs().setInt(MergeMgr::Key_Corvane_CurVacancyNum, 12);
    s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 9);
    start();
    constexpr float kHalfLine = 2;  // the painted line is 4 wide
    const art::ApronRect& line = art::kApronLine;
    auto inside = [&](const std::string& path) {
        eng::SceneObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        const eng::RectF r = eng::rectOf(*o).worldRect();
        EXPECT_GE(r.x, line.x + kHalfLine) << path;
        EXPECT_LE(r.x + r.w, line.x + line.w - kHalfLine) << path;
        EXPECT_GE(r.y, line.y + kHalfLine) << path;
        EXPECT_LE(r.y + r.h, line.y + line.h - kHalfLine) << path;
    };
    ASSERT_NE(find("Board/Slot11"), nullptr);
    for (int i = 0; i < 12; ++i) inside("Board/Slot" + std::to_string(i));
    inside("MainWindow/Stand/AirDropTimer");
    inside("MainWindow/Stand/AirBoxes");
    inside("MainWindow/Stand/BattleButton");
    mw->ShowAirdropBox_Free_AD();
    ASSERT_NE(mw->airdropGo, nullptr);
    for (int i = 0; i < 30; ++i) {
        s->advance(0.1);
        inside(mw->airdropGo->path());
        inside(mw->airdropGo->path() + "/Video");
        inside("MainWindow/Stand/Showcase/Plane");
    }
}

}  // namespace
}  // namespace vx
