// The autoplay bot in a headless game, its events fed to the frames as the platform would hand them over:
// it starts the tutorial's battle, takes the revive offer (watching the video to its end) when a virus
// gets the craft, and after the second loss takes the consolation prize home.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/autoplay.h"
#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/plane_merge_mgr.h"
#include "progression/guide_mgr.h"
#include "progression/sign_in_mgr.h"
#include "progression/turn_table_mgr.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "services/local_services.h"
#include "ui/airfield/main_window.h"
#include "ui/gallery/skin_dlg.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {
namespace {

class AutoplayScene : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vx_autoplay_scene_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        // The local ad network as the game installs it: videos run their five seconds.
        ASSERT_FALSE(installLocalServices(dir.string(), {}));
        Launch& l = buildGameScene(s->world(), {});
        for (int i = 0; i < 20 && !l.finished(); ++i) s->advance(1.0 / 60);
        ASSERT_TRUE(l.finished());
    }
    void TearDown() override {
        s.reset();
        std::filesystem::remove_all(dir);
    }
    // Frames with the bot's events until `done` holds; false when `seconds` of game time pass first.
    bool playUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            events.clear();
            bot.act(kDt, events);
            s->frame(kDt, events);
        }
        return done();
    }
    static bool phaseIs(SceneControl::Phase p) {
        return SceneControl::Instance() && SceneControl::Instance()->phase() == p;
    }

    static constexpr double kDt = 1.0 / 60;
    std::filesystem::path dir;
    std::unique_ptr<GameSession> s = GameSession::forTests(5);
    Autoplay bot{*s, 5};
    std::vector<eng::InputEvent> events;
};

TEST_F(AutoplayScene, TakesTheReviveAndAfterTheSecondLossGoesHomeWithThePrize) {
    // The first-run tutorial points at the battle button; the bot follows it into the battle.
    ASSERT_TRUE(playUntil([] { return phaseIs(SceneControl::Phase::Playing); }, 20));
    playUntil([] { return false; }, 2);    // a little flight
    SceneControl::Instance()->GameOver();  // a virus got through
    ASSERT_TRUE(phaseIs(SceneControl::Phase::ReviveOffered));
    // The offer is read, the video watched to the end and closed: the battle goes on.
    EXPECT_TRUE(playUntil([] { return phaseIs(SceneControl::Phase::Playing); }, 15));
    playUntil([] { return false; }, 1);
    EXPECT_EQ(bot.tally().revives, 1);
    EXPECT_EQ(bot.tally().ads, 1);
    // A second loss offers no revive: the defeat dialog's prize is collected and the bot is home.
    SceneControl::Instance()->GameOver();
    ASSERT_TRUE(phaseIs(SceneControl::Phase::Defeated));
    EXPECT_TRUE(playUntil([] { return UIMgr::Instance()->JudgeWindowActive(UIWindowID::Main); }, 10));
    EXPECT_EQ(bot.tally().lost, 2);
}

TEST_F(AutoplayScene, ARevivePaidByAVideoWaitsForTheVideoToClose) {
    ASSERT_TRUE(playUntil([] { return phaseIs(SceneControl::Phase::Playing); }, 20));
    SceneControl::Instance()->GameOver();
    AdsManager& ads = AdsManager::Instance();
    // The video pays at its end while it is still on the screen: the revive is granted, the fight held.
    ASSERT_TRUE(
        playUntil([&] { return phaseIs(SceneControl::Phase::Playing) && ads.rewardedOnScreen(); }, 15));
    playUntil([] { return false; }, 2 * kDt);
    ASSERT_TRUE(ads.rewardedOnScreen());
    EXPECT_FALSE(SceneManager::Instance().isPlaying);
    // Closed, the fight goes on.
    ASSERT_TRUE(playUntil([&] { return !ads.rewardedOnScreen(); }, 10));
    playUntil([] { return false; }, 0.1);
    EXPECT_TRUE(SceneManager::Instance().isPlaying);
    EXPECT_TRUE(phaseIs(SceneControl::Phase::Playing));
}

TEST_F(AutoplayScene, ClosesTheRewardsSideMenuAHintOpened) {
    GuideMgr::Instance().SetGuideState(GuideStep::Finish);
    UIMgr::Instance()->HideTip(UITipId::GuidanceTip);
    playUntil([] { return MainWindow::Instance() != nullptr; }, 2);
    ASSERT_NE(MainWindow::Instance(), nullptr);
    MainWindow::Instance()->OpenTaskOptions();
    playUntil([] { return false; }, 0.5);
    eng::SceneObject* dim = s->world().find("TaskOptions/Background");
    ASSERT_TRUE(dim && dim->activeInHierarchy());
    EXPECT_TRUE(playUntil([&] { return !dim->activeInHierarchy(); }, 5));
}

TEST_F(AutoplayScene, RunsTheHubsErrandsWhenTheyCall) {
    // A player past the tutorial with gems, two keys and coins to spare, on a first day: the sign-in,
    // the wheel's free spins, the video task, the air drop's countdown and the shop all call.
    GuideMgr::Instance().SetGuideState(GuideStep::Finish);
    UIMgr::Instance()->HideTip(UITipId::GuidanceTip);
    CurrencyMgr& purse = CurrencyMgr::Instance();
    purse.AddCurrency(CurrencyType::Jewel, 500);
    purse.AddCurrency(CurrencyType::BoxKey, 2);
    purse.AddCurrency(CurrencyType::Gold, 50'000'000);
    ASSERT_FALSE(SignInMgr::Instance().GetState());
    ASSERT_GT(TurnTableMgr::Instance().GetTurnTimes(), 0);
    const Autoplay::Tally& t = bot.tally();
    const bool done = playUntil(
        [&] {
            return t.signIns && t.spins && t.draws && t.tasks && t.airDrops && t.boosts && t.timeProps &&
                   t.shopBuys;
        },
        600);
    EXPECT_TRUE(done) << bot.summary();
    // What the taps did, in the game's own state.
    EXPECT_TRUE(SignInMgr::Instance().GetState());
    // No errand left a dialog open behind it.
    playUntil([] { return !UIMgr::Instance()->JudgeDlgActive(); }, 30);
    const AbstractUIWindow* open = UIMgr::Instance()->topmost();
    EXPECT_FALSE(UIMgr::Instance()->JudgeDlgActive())
        << (open ? open->owner().name() : "") << "; " << bot.summary();
}

TEST_F(AutoplayScene, ChoosesTheBestPlaneInTheGalleryOnceItIsThere) {
    GuideMgr::Instance().SetGuideState(GuideStep::Finish);
    UIMgr::Instance()->HideTip(UITipId::GuidanceTip);
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    for (int i = 0; i < 6; ++i) planes.UnlockNewPlane();
    planes.SwitchPlane(4);  // a lower plane chosen some time ago; the best is 7
    // Without a gallery in the game, its button is left alone and the plane stays.
    UIMgr::Instance()->unregisterDlg(UIDlgId::SkinDlg);
    playUntil([] { return false; }, 60);
    EXPECT_EQ(bot.tally().skins, 0);
    EXPECT_EQ(planes.GetCurPlaneLevel(), 4);
    // With one, the bot pages from 4 up to 7 and chooses it.
    UIMgr::Instance()->registerDlg(UIDlgId::SkinDlg, buildSkinDlg, "Panel/CloseButton");
    EXPECT_TRUE(playUntil([&] { return planes.GetCurPlaneLevel() == 7; }, 120)) << bot.summary();
    EXPECT_EQ(bot.tally().skins, 1);
    playUntil([] { return false; }, 5);
    EXPECT_FALSE(s->world().find("SkinDlg")->activeSelf());
}

TEST(AutoplayPilot, GoesToTheEdgeOnlyForVirusesHuggingTheWall) {
    using V = BattlePilot::Virus;
    const eng::Vec3 craft{0, -15, 0};
    struct Case {
        const char* what;
        std::vector<V> viruses;
        float edge;  // 0: the pilot's own aim
    };
    const float in = BattlePilot::kMaxX - 1, out = BattlePilot::kMaxX + 1;
    const std::vector<Case> cases = {
        {"no virus", {}, 0},
        {"one in reach", {{{in, 0, 0}, {}, 1}}, 0},
        {"one by the right wall", {{{out, 0, 0}, {}, 1}}, 7},
        {"one by the left wall", {{{-out, 0, 0}, {}, 1}}, -7},
        {"one by the wall and one in reach", {{{out, 0, 0}, {}, 1}, {{in, 2, 0}, {}, 1}}, 0},
        // Close above the craft or below it, a virus is the pilot's to dodge, not to chase.
        {"by the wall but just above the craft", {{{out, -13, 0}, {}, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(Autoplay::wallHugger({craft, c.viruses}).x, c.edge);
    }
}

TEST_F(AutoplayScene, TakesTheTryOutOfferedAfterTwoDefeats) {
    GuideMgr::Instance().SetGuideState(GuideStep::Finish);
    UIMgr::Instance()->HideTip(UITipId::GuidanceTip);
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    for (int i = 0; i < 6; ++i) planes.UnlockNewPlane();  // the best plane is 7
    AdvertiseMgr::Instance().AddDefeateCount(2);
    ASSERT_TRUE(playUntil([] { return MainWindow::Instance() != nullptr; }, 5));
    MainWindow::Instance()->Refresh();  // the TRY entry shows
    // TRY, the gallery on the offered plane, its video watched to the end: the plane three levels up flies.
    EXPECT_TRUE(playUntil([] { return AdvertiseMgr::Instance().GetUseTryPlaneState(); }, 240))
        << bot.summary();
    EXPECT_EQ(bot.tally().tryOuts, 1);
    EXPECT_EQ(planes.GetCurPlaneLevel(), planes.TryOutPlaneLevel());
    EXPECT_EQ(planes.GetCurPlaneLevel(), 10);
    EXPECT_FALSE(AdvertiseMgr::Instance().IsShowMaxLevelPlane());
}

}  // namespace
}  // namespace vx
