// The local ad network end to end: AdControl → AdsManager → the network → its overlay and back.
#include "services/local_ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "services/ad_control.h"
#include "services/ad_overlay.h"
#include "services/ads_manager.h"
#include "services/analytics_sdks.h"
#include "services/analytics_sink.h"
#include "services/service_platform.h"
#include "services_fixture.h"

namespace vx {
namespace {

using Format = LocalAdNetwork::Format;

// A button of the game under the overlay, and a watcher of the back key.
struct GameUnder final : eng::Behaviour {
    // Counts what gets past the overlay: clicks through the button's listener, backKeys once per
    // frame in which the input reports the back key down. Both staying at 0 means the ad kept the
    // input to itself.
    int clicks = 0, backKeys = 0;
    void update() override {
        if (input().backKeyDown()) ++backKeys;
    }
};

// The fixture drives a whole session with simulated time. Members are destroyed in reverse order,
// so the revive subscription goes before the session in s does.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    // Settings and callbacks are in place before the network is handed over, and the bare
    // AdsManager::Instance() call comes after that, made only for its effect. The stage is what
    // currentLevel reports to the services.
    void install(LocalAdOptions options = {}, int stage = 10) {
        stage_ = stage;
        ServicePlatform& p = ServicePlatform::Instance();
        p.settings = ServiceSettings::generated(3);
        // Reads stage_ at the time of the call, not a copy taken here.
        p.currentLevel = [this] { return stage_; };
        p.onVideoWatched = [this] { ++videos; };
        auto n = std::make_unique<LocalAdNetwork>(options);
        // Taken before the move below, which leaves n empty. The platform owns the network from
        // then on, and net only observes it.
        net = n.get();
        p.setMediation(std::move(n));
        AdsManager::Instance();
        // Notes the result of each Revive event. An empty paid therefore means that no event came
        // at all, which differs from a single false.
        revive = ScopedEvent<EventCode, bool>(AdControl::Instance().eventDic(), EventCode::Revive,
                                              Callback<bool>([this](bool ok) { paid.push_back(ok); }));
    }
    // Dereferences without a check, so it needs a network that has initialised. The malformed key
    // test uses net->overlay() directly because the pointer is null there.
    AdOverlay& overlay() { return *net->overlay(); }
    // Sends a press and a release in two separate frames, so a tap moves time on by 2/60 s. It
    // aims at a point, not at the object: whatever receives input at that point gets the tap, even
    // if it is not the object passed in.
    void tap(eng::SceneObject& o) {
        const eng::Vec2 c = eng::rectOf(o).worldCenter();
        pointer(eng::InputEvent::Type::PointerDown, c);
        pointer(eng::InputEvent::Type::PointerUp, c);
    }
    // Runs one frame of 1/60 s with this single event.
    void pointer(eng::InputEvent::Type t, eng::Vec2 at) {
        eng::InputEvent e;
        e.type = t;
        e.x = at.x;
        e.y = at.y;
        s->frame(1.0 / 60, {e});
    }
    eng::SceneObject& closeButton() { return *overlay().fullScreen->find("CloseButton"); }
    std::string ribbon() { return overlay().fullScreen->find("Ribbon/Label")->get<eng::Text>()->text; }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    LocalAdNetwork* net = nullptr;
    ScopedEvent<EventCode, bool> revive;
    std::vector<bool> paid;
    int videos = 0;
    int stage_ = 10;
};

// The countdown text rounds the remaining time up: just after the start about 4.98 s are left and
// it reads "5", and 4.8 s later about 0.18 s are left and it reads "1".
TEST_F(LocalAdNetworkTest, AVideoCountsDownFiveSecondsAndPaysAtZero) {
    install();
    // Time for initialisation and the first load; the tests that need a ready ad in normal mode
    // begin with the same wait.
    s->advance(1.4);
    ASSERT_TRUE(AdsManager::Instance().isRewardedAdsReady());
    AdControl::Instance().ShowAd(AdLocation::Revive);
    s->advance(1.0 / 60);
    ASSERT_TRUE(overlay().fullScreen->activeInHierarchy());
    EXPECT_EQ(ribbon(), "TEST ADVERTISEMENT");
    EXPECT_EQ(overlay().kindText->text, "Rewarded video");
    EXPECT_EQ(overlay().countdownText->text, "5");
    EXPECT_TRUE(closeButton().activeInHierarchy());

    s->advance(4.8);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(overlay().countdownText->text, "1");
    // About 5.1 s have now passed since the ad opened, so zero is crossed and the reward is paid
    // while the ad is still on screen.
    s->advance(0.3);
    EXPECT_EQ(paid, std::vector<bool>{true});
    EXPECT_EQ(videos, 1);
    EXPECT_TRUE(overlay().fullScreenOpen());  // the player closes it
    EXPECT_EQ(overlay().statusText->text, "Reward earned! Close the ad to collect it.");

    tap(closeButton());
    EXPECT_FALSE(overlay().fullScreen->activeInHierarchy());
    // Gives the next video time to load. It also shows that closing after the reward does not pay
    // a second time.
    s->advance(1.2);
    EXPECT_EQ(paid, std::vector<bool>{true});
    EXPECT_TRUE(AdsManager::Instance().isRewardedAdsReady());  // the next one has loaded
    const auto closed = AnalyticsSink::Instance().of(kAdsSink, "rewarded_closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].values[1], (std::pair<std::string, std::string>{"watched", "yes"}));
}

// The tap comes about 2 s into the five, and the 6 s after it run well past the point where the
// countdown would have ended. Paid stays empty: the game gets no Revive event, not even one with
// false.
TEST_F(LocalAdNetworkTest, ClosedEarlyItReportsOnlyThatItWasHidden) {
    install();
    s->advance(1.4);
    AdControl::Instance().ShowAd(AdLocation::Revive);
    s->advance(2);
    tap(closeButton());
    s->advance(6);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(videos, 0);
    EXPECT_EQ(AnalyticsSink::Instance().of(kAdsSink, "rewarded_closed")[0].values[1].second, "no");
    EXPECT_TRUE(AdsManager::Instance().isRewardedAdsReady());
}

TEST_F(LocalAdNetworkTest, TheCountdownRunsOnRealTime) {
    install();
    s->advance(1.4);
    // At this scale the 5.2 s below are only 0.26 s of game time, so a countdown on scaled time
    // would still be near five and nothing would be paid.
    s->world().time().setTimeScale(0.05f);  // a battle in slow motion
    AdControl::Instance().ShowAd(AdLocation::Revive);
    s->advance(5.2);
    EXPECT_EQ(paid, std::vector<bool>{true});
}

TEST_F(LocalAdNetworkTest, WhileUpTheAdTakesEveryTapAndKey) {
    install();
    eng::SceneObject& canvas = s->world().create("GameCanvas");
    canvas.add<eng::Canvas>();
    eng::SceneObject& button = eng::uiElement(canvas, "Button");
    // The game's button fills the canvas, so a tap at the ad's close button also lies over it and
    // would count as a click if the overlay let it through.
    eng::rectOf(button).stretch();
    button.add<eng::Image>();
    GameUnder& game = canvas.add<GameUnder>();
    button.add<eng::Button>().addListener([&game] { ++game.clicks; });
    s->advance(1.4);

    AdControl::Instance().ShowAd(AdLocation::Revive);
    s->advance(1.0 / 60);
    tap(button);
    eng::InputEvent back;
    back.type = eng::InputEvent::Type::KeyDown;
    back.key = eng::Key::Escape;
    s->frame(1.0 / 60, {back});
    back.type = eng::InputEvent::Type::KeyUp;
    s->frame(1.0 / 60, {back});
    tap(closeButton());  // the close button's own tap stays with the ad
    EXPECT_EQ(game.clicks, 0);
    EXPECT_EQ(game.backKeys, 0);

    // With the ad closed, the same tap reaches the button. This proves that the button worked all
    // along, and the count of exactly 1 that no earlier tap was held back and delivered late.
    tap(button);
    EXPECT_EQ(game.clicks, 1);
}

TEST_F(LocalAdNetworkTest, NoFillNeverLoadsAndThePlayerGoesOn) {
    install({.noFill = true});
    // Long enough for at least three failed loads with growing waits between them. The check below
    // is a lower bound, so it does not depend on the exact schedule.
    s->advance(20);
    AdsManager& ads = AdsManager::Instance();
    EXPECT_FALSE(ads.isRewardedAdsReady());
    EXPECT_GE(ads.retryAttempt, 3);
    EXPECT_FALSE(ads.isBannerLoaded);
    EXPECT_FALSE(ads.isMRecAdLoaded);
    // Asking for a video that is not ready opens nothing and raises no Revive event; only the log
    // tells of it.
    AdControl::Instance().ShowAd(AdLocation::Revive);
    s->advance(1);
    EXPECT_FALSE(overlay().fullScreenOpen());
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(test::logged(*s, "rewardvideo not ready"));
}

TEST_F(LocalAdNetworkTest, ForcedLoadFailuresDelayTheFirstVideo) {
    // Initialisation, then fail, wait 2 s, fail, wait 4 s, load: about 9.25 s.
    install({.failLoads = 2});
    // Still inside the 4 s wait: both forced failures have happened and the third load has not.
    // Half a second later it has, so the two checks bracket the 9.25 s.
    s->advance(9.0);
    EXPECT_FALSE(AdsManager::Instance().isRewardedAdsReady());
    EXPECT_EQ(AdsManager::Instance().retryAttempt, 2);
    s->advance(0.5);
    EXPECT_TRUE(AdsManager::Instance().isRewardedAdsReady());
    // A successful load sets the count of retries back to zero.
    EXPECT_EQ(AdsManager::Instance().retryAttempt, 0);
    // Two forced failures and the load that succeeded.
    EXPECT_EQ(net->loadsTried(Format::Rewarded), 3);
}

TEST_F(LocalAdNetworkTest, BannerAndRectangleAreMarkedPlaceholdersShownOnRequest) {
    // Stage 5 is enough for the rectangle; the next test shows that stage 4 is not.
    install({}, 5);
    s->advance(1.4);
    AdsManager& ads = AdsManager::Instance();
    ASSERT_TRUE(ads.isBannerLoaded && ads.isMRecAdLoaded);
    EXPECT_FALSE(overlay().banner->activeInHierarchy());  // hidden once loaded
    EXPECT_FALSE(overlay().mrec->activeInHierarchy());

    ads.ShowBanner();
    EXPECT_TRUE(overlay().banner->activeInHierarchy());
    EXPECT_EQ(overlay().banner->find("Placeholder/Tag/Label")->get<eng::Text>()->text, "TEST AD");
    EXPECT_EQ(overlay().bannerStrip->color, (eng::Color{0, 0, 0, 255}));
    const eng::RectF r = eng::rectOf(*overlay().banner).worldRect();
    // The rectangle's x is its left edge, so x plus half the width is the middle. Here y grows
    // downwards, and y + h at the canvas height means the banner touches the bottom.
    EXPECT_FLOAT_EQ(r.x + r.w / 2, eng::kCanvasWidth / 2);  // bottom centre
    EXPECT_FLOAT_EQ(r.y + r.h, eng::kCanvasHeight);

    ads.ShowMRecAds();
    EXPECT_TRUE(overlay().mrec->activeInHierarchy());
    // Showing the rectangle takes the banner away, though nobody called for it to be hidden.
    EXPECT_FALSE(overlay().banner->activeInHierarchy());
    EXPECT_EQ(overlay().mrec->find("Placeholder/Tag/Label")->get<eng::Text>()->text, "TEST AD");
    ads.HideMRecAds();
    EXPECT_FALSE(overlay().mrec->activeInHierarchy());
}

TEST_F(LocalAdNetworkTest, EarlyStagesNeverShowTheRectangle) {
    install({}, 4);
    s->advance(1.4);
    AdsManager::Instance().ShowMRecAds();
    EXPECT_FALSE(overlay().mrec->activeInHierarchy());
}

TEST_F(LocalAdNetworkTest, AnInterstitialIsTheOverlayWithoutAReward) {
    install();
    s->advance(1.4);
    AdsManager::Instance().ShowInterstitialAd();
    s->advance(0.15);
    ASSERT_TRUE(overlay().fullScreenOpen());
    EXPECT_EQ(overlay().kindText->text, "Interstitial");
    // As long as it takes a rewarded video to pay, yet no Revive event comes and no video is
    // counted.
    s->advance(5.2);
    tap(closeButton());
    EXPECT_FALSE(overlay().fullScreenOpen());
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(videos, 0);
    s->advance(1.2);
    EXPECT_TRUE(net->loaded(Format::Interstitial));
}

TEST_F(LocalAdNetworkTest, AMalformedSdkKeyKeepsAdsOff) {
    ServicePlatform::Instance().settings = ServiceSettings::generated(3);
    install();
    // Set after install(), which replaces all settings with generated ones, and before the first
    // frames: the key is judged while the session runs, not when the network is installed.
    ServicePlatform::Instance().settings.adSdkKey = "short";
    s->advance(3);
    EXPECT_FALSE(net->initialized());
    EXPECT_EQ(net->overlay(), nullptr);
    EXPECT_FALSE(AdsManager::Instance().isRewardedAdsReady());
    EXPECT_TRUE(test::logged(
        *s, "error: local ad network: the SDK key is not 86 letters and digits; no ads this run"));
}

TEST_F(LocalAdNetworkTest, InstantVideosEndAndCloseAtOnce) {
    install({.instant = true});
    // Five frames cover initialisation and loading. Three more then show, pay and close the ad
    // without a tap, and another three load the next one.
    s->advance(5.0 / 60);
    ASSERT_TRUE(AdsManager::Instance().isRewardedAdsReady());
    AdControl::Instance().ShowAd(AdLocation::Revive);
    s->advance(3.0 / 60);
    EXPECT_EQ(paid, std::vector<bool>{true});
    EXPECT_FALSE(overlay().fullScreenOpen());
    s->advance(3.0 / 60);
    EXPECT_TRUE(AdsManager::Instance().isRewardedAdsReady());
    EXPECT_EQ(paid, std::vector<bool>{true});
}

TEST_F(LocalAdNetworkTest, TheOverlayStaysAcrossSceneChanges) {
    install();
    s->advance(1.4);
    s->world().loadScene([](eng::World& w) { w.create("NextScene"); });
    s->advance(1.0 / 60);
    ASSERT_NE(net->overlay(), nullptr);
    // Shown only after the scene change, so the whole path from the request to the reward has to
    // work in the new scene.
    AdControl::Instance().ShowAd(AdLocation::Revive);
    s->advance(5.2);
    EXPECT_EQ(paid, std::vector<bool>{true});
    const auto* order = net->overlay()->owner().get<eng::SortingOrder>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->order, AdOverlay::kSortingOrder);
}

}  // namespace
}  // namespace vx
