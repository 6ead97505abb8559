// The rewarded road and the other formats, against a recording mediation service.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "services_fixture.h"

namespace vx {
namespace {

using test::FakeMediation;
using test::logged;
using test::ServicesSession;

// Events are fired by hand through fake.events, in the role of the mediation service, and the
// results are read from the fake's recorded calls, the session log and the handlers' vectors. A
// test that changes the platform or what will load does so before started(), while the manager is
// not yet alive.
class AdRoadTest : public ::testing::Test {
protected:
    // The manager comes alive, starts the service, and the service reports it is initialised.
    AdsManager& started() {
        AdsManager& a = AdsManager::Instance();
        // Three frames give the manager time to start the service and the fake time to answer, so
        // the formats have been requested when this returns.
        env.frames(3);
        return a;
    }
    // A handler under `code`, as a dialog holds one while it is shown.
    ScopedEvent<EventCode, bool> dialog(EventCode code, std::vector<bool>& got) {
        // The callback keeps a reference to got, so the vector must outlive the returned handler;
        // the handler is removed when the returned object goes out of scope.
        return ScopedEvent<EventCode, bool>(AdControl::Instance().eventDic(), code,
                                            Callback<bool>([&got](bool ok) { got.push_back(ok); }));
    }

    ServicesSession env;
    // Members are initialised in declaration order, so env must stay above this reference into it.
    FakeMediation& fake = *env.fake;
};

TEST_F(AdRoadTest, MediationStartsAndSetsUpTheFourFormatsInOrder) {
    started();
    // The names are compared as one list, so an extra call or a changed order fails as well as a
    // missing one.
    std::vector<std::string> order;
    for (const auto& c : fake.calls) order.push_back(c.what);
    EXPECT_EQ(order, (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "LoadRewardedAd reward-unit",
                                               "LoadInterstitial inter-unit", "CreateBanner banner-unit",
                                               "BannerColor 0,0,0", "CreateMRec mrec-unit"}));
}

TEST_F(AdRoadTest, TestBuildSwitchesVerboseLoggingOn) {
    ServicePlatform::Instance().versionText = "1.0.0";
    started();
    EXPECT_EQ(fake.count("Verbose on"), 1u);
}

TEST_F(AdRoadTest, LoadFailuresRetryOnTheCappedScheduleInRealTime) {
    struct Case {
        const char* load;
        bool FakeMediation::*loads;
        int AdsManager::*attempts;
    };
    const Case cases[] = {
        {"LoadRewardedAd", &FakeMediation::rewardedLoads, &AdsManager::retryAttempt},
        {"LoadInterstitial", &FakeMediation::interstitialLoads, &AdsManager::retryInterAttempt}};
    for (const Case& c : cases) {
        ServicesSession local;
        FakeMediation& f = *local.fake;
        // Chosen through a member pointer, so the same steps test rewarded videos and
        // interstitials; it is set before the manager exists, so the very first load already
        // fails.
        f.*(c.loads) = false;
        // A battle slowed to 5 % does not slow the ad schedule.
        local.session->world().time().setTimeScale(0.05f);
        AdsManager& ads = AdsManager::Instance();
        // 191 seconds: the first load comes at about 0 and the retries at 2, 6, 14, 30, 62, 126
        // and 190, eight loads in all. The next is due at 254.
        local.session->advance(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
        const std::vector<double> t = f.timesOf(c.load);
        ASSERT_EQ(t.size(), 8u) << c.load;
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        for (size_t i = 0; i < 7; ++i)
            EXPECT_NEAR(t[i + 1] - t[i], expected[i], 0.05) << c.load << " gap " << i;
        EXPECT_EQ(ads.*(c.attempts), 8);

        // One successful load resets the sequence: the next failure waits 2 s again.
        f.*(c.loads) = true;
        // Runs from 191 to 255.5 and so past the ninth load at 254, which succeeds and sets the
        // attempts back to 0.
        local.session->advance(64.5);
        EXPECT_EQ(ads.*(c.attempts), 0);
        f.*(c.loads) = false;
        if (c.attempts == &AdsManager::retryAttempt) {
            f.events.rewardedHidden("reward-unit");  // the player closed a video: the next is loaded at once
        } else {
            f.events.interstitialHidden("inter-unit");
        }
        // Closing the ad brings the tenth load, which fails, and the eleventh follows 2 seconds
        // later; 3 seconds leave no room for a twelfth, due 4 seconds after that.
        local.session->advance(3);
        const std::vector<double> after = f.timesOf(c.load);
        ASSERT_EQ(after.size(), 11u) << c.load;
        EXPECT_NEAR(after[10] - after[9], 2, 0.05) << c.load;
    }
}

TEST_F(AdRoadTest, TheRetryDelayDoublesUpToSixtyFourSeconds) {
    // Two to the power of the attempt, held at 64 from attempt 6 on. The first failure counts as
    // attempt 1, which is why the schedule above opens with 2 and not 1.
    const double expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 0; attempt < 9; ++attempt)
        EXPECT_EQ(AdsManager::retryDelay(attempt), expected[attempt]);
}

TEST_F(AdRoadTest, AWatchedVideoPaysEveryDialogOfItsCodeOnce) {
    started();
    ASSERT_TRUE(AdsManager::Instance().isRewardedAdsReady());
    std::vector<bool> first, second, other;
    auto a = dialog(EventCode::OffLineDouble, first);
    auto b = dialog(EventCode::OffLineDouble, second);
    auto c = dialog(EventCode::Revive, other);
    int tipClosed = 0;
    Subscription tip = AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([&] { ++tipClosed; });

    AdControl::Instance().ShowAd(AdLocation::OffLineDouble);
    EXPECT_EQ(fake.count("ShowRewardedAd reward-unit"), 1u);
    EXPECT_TRUE(logged(*env.session, "error: AdLocation OffLineDouble (6)"));
    EXPECT_TRUE(first.empty());  // nothing before the video reports

    // The request is used up by the first report, so the second finds nothing to pay, and the
    // closing that follows pays nothing more.
    fake.events.rewardedReward("reward-unit");
    fake.events.rewardedReward("reward-unit");  // a service that reports twice pays once
    fake.events.rewardedHidden("reward-unit");
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(env.videosWatched, 1);
    EXPECT_EQ(tipClosed, 1);
    EXPECT_EQ(fake.count("LoadRewardedAd"), 2u);  // the next video loads once this one is closed
}

TEST_F(AdRoadTest, QuitPlacementCountsTheVideoWithoutAnEvent) {
    started();
    // Sized in full before a handler takes a reference to an element, since growing the vector
    // later could move the elements. Code 1 uses index 0.
    std::vector<std::vector<bool>> got(13);
    std::vector<ScopedEvent<EventCode, bool>> dialogs;
    for (int code = 1; code <= 13; ++code)
        dialogs.push_back(dialog(static_cast<EventCode>(code), got[code - 1]));
    int tipClosed = 0;
    Subscription tip = AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([&] { ++tipClosed; });

    // No handler of the 13 codes hears about this placement, yet the video is counted and the tip
    // is closed, as those steps do not depend on a dialog.
    AdControl::Instance().ShowAd(AdLocation::Quit);
    fake.events.rewardedReward("reward-unit");
    for (const auto& g : got) EXPECT_TRUE(g.empty());
    EXPECT_EQ(env.videosWatched, 1);
    EXPECT_EQ(tipClosed, 1);
}

TEST_F(AdRoadTest, ARewardForAClosedDialogStillCountsAndClosesTheTip) {
    started();
    std::vector<bool> got;
    {
        // The braces end the handler's life while the request is still open, so the reward arrives
        // with nobody listening.
        auto d = dialog(EventCode::Revive, got);
        AdControl::Instance().ShowAd(AdLocation::Revive);
    }  // the dialog closed while the video played
    int tipClosed = 0;
    Subscription tip = AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([&] { ++tipClosed; });
    fake.events.rewardedReward("reward-unit");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(env.videosWatched, 1);
    EXPECT_EQ(tipClosed, 1);
}

TEST_F(AdRoadTest, NoVideoReadyDropsTheRequestWithoutAnyCall) {
    // Set before started(), so the first load fails and no video is ready when the dialog asks.
    fake.rewardedLoads = false;
    started();
    std::vector<bool> got;
    auto d = dialog(EventCode::Revive, got);
    int tipClosed = 0;
    Subscription tip = AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([&] { ++tipClosed; });

    AdControl::Instance().ShowAd(AdLocation::Revive);
    EXPECT_TRUE(logged(*env.session, "rewardvideo not ready"));
    EXPECT_EQ(fake.count("ShowRewardedAd"), 0u);
    // A stray report later finds no request to complete.
    fake.events.rewardedReward("reward-unit");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(env.videosWatched, 0);
    EXPECT_EQ(tipClosed, 0);
}

TEST_F(AdRoadTest, ClosingTheVideoEarlyPaysNothingAndDisplayFailuresReload) {
    started();
    std::vector<bool> got;
    auto d = dialog(EventCode::LucyWheel, got);
    AdControl::Instance().ShowAd(AdLocation::LucyWheel);
    fake.events.rewardedHidden("reward-unit");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(env.videosWatched, 0);
    // One load at the start and one when the video closes; the failed display below adds the
    // third.
    EXPECT_EQ(fake.count("LoadRewardedAd"), 2u);
    fake.events.rewardedDisplayFailed("reward-unit", -24);
    EXPECT_EQ(fake.count("LoadRewardedAd"), 3u);
}

// A video that pays nothing is explained once, after the waiting tip has gone; a watched one is not.
TEST_F(AdRoadTest, AVideoThatPaysNothingIsExplainedOnceTheWaitingTipHasGone) {
    enum class Then { NotReady, DisplayFails, ClosedEarly, Watched };
    struct Case {
        const char* name;
        Then then;
        std::vector<VideoFailure> told;
    };
    const Case cases[] = {
        {"no video loaded", Then::NotReady, {VideoFailure::Unavailable}},
        {"display failed", Then::DisplayFails, {VideoFailure::Unavailable}},
        {"closed early", Then::ClosedEarly, {VideoFailure::ClosedEarly}},
        {"watched to the end", Then::Watched, {}},
    };
    started();
    AdvertiseMgr& hub = AdvertiseMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VideoFailure> told;
        Subscription failed =
            hub.OnVideoFailedEvent.subscribe([&](VideoFailure why) { told.push_back(why); });
        // The cases share one session, so readiness is set outright for each one rather than left
        // as the previous case's video put it.
        fake.rewardedReady = c.then != Then::NotReady;
        AdControl::Instance().ShowAd(AdLocation::LucyWheel);
        // The requester opens its waiting tip after asking; it listens until it closes.
        Subscription tip;
        // Declared first and assigned afterwards, so that the handler can name tip and end its own
        // subscription, as a closing tip would.
        tip = hub.OnWaitingTipHideEvent.subscribe([&] { tip.reset(); });
        if (c.then == Then::DisplayFails) fake.events.rewardedDisplayFailed("reward-unit", -24);
        if (c.then == Then::ClosedEarly) fake.events.rewardedHidden("reward-unit");
        if (c.then == Then::Watched) {
            fake.events.rewardedReward("reward-unit");
            fake.events.rewardedHidden("reward-unit");
        }
        env.frames(3);
        if (c.then == Then::NotReady) {
            // Nothing came back: the tip waits out its time, and only then is the player told.
            EXPECT_TRUE(told.empty());
            // Ended by hand, in place of the tip's own timeout. The message comes in the frames
            // after it, not at the moment of the request.
            tip.reset();
            env.frames(2);
        } else {
            EXPECT_FALSE(tip.active());  // the road closed the tip
        }
        EXPECT_EQ(told, c.told);
        // A later close of the same video tells nothing more.
        fake.events.rewardedHidden("reward-unit");
        env.frames(2);
        EXPECT_EQ(told, c.told);
    }
}

TEST_F(AdRoadTest, TheMediumRectangleWaitsForStageFiveAndFallsBackToTheBanner) {
    struct Case {
        int stage;
        bool viewsLoad;
        bool mrec, banner;
    };
    const Case cases[] = {
        {1, true, false, false},  {4, true, false, false},  // early players see no large ad
        {5, true, true, false},   {60, true, true, false},  // the rectangle replaces the banner
        {5, false, false, false},                           // neither loaded: the banner cannot show
    };
    for (const Case& c : cases) {
        ServicesSession local(c.stage);
        local.fake->viewsLoad = c.viewsLoad;
        AdsManager& ads = AdsManager::Instance();
        local.frames(3);
        local.fake->bannerShown = c.stage <= 4;  // a dialog's opening showed the banner already
        ads.ShowMRecAds();
        EXPECT_EQ(local.fake->mrecShown, c.mrec) << c.stage;
        // Below stage 5 the call leaves the banner as it was, still shown; from stage 5 on it must
        // not show, either because the rectangle takes its place or because neither view has
        // loaded.
        EXPECT_EQ(local.fake->bannerShown, c.banner || c.stage <= 4) << c.stage;
        ads.HideMRecAds();
        EXPECT_FALSE(local.fake->mrecShown);
        EXPECT_FALSE(local.fake->bannerShown);
    }
}

TEST_F(AdRoadTest, WithoutARectangleTheRewardDialogGetsTheBanner) {
    AdsManager& ads = started();
    // The banner has loaded and only the rectangle is marked missing, so the call falls back to
    // the banner; with both missing, as in the test above, nothing shows.
    ads.isMRecAdLoaded = false;
    ads.ShowMRecAds();
    EXPECT_TRUE(fake.bannerShown);
    EXPECT_FALSE(fake.mrecShown);
}

TEST_F(AdRoadTest, TheBannerIsHiddenWhenItLoadsAndShownOnlyOnRequest) {
    // Keeps the fake from reporting loaded views, so that the test can fire bannerLoaded itself.
    fake.viewsLoad = false;
    AdsManager& ads = started();
    ads.ShowBanner();
    EXPECT_FALSE(fake.bannerShown);  // not loaded yet
    fake.bannerShown = true;         // the service shows a new banner by itself
    fake.events.bannerLoaded("banner-unit");
    EXPECT_TRUE(ads.isBannerLoaded);
    EXPECT_FALSE(fake.bannerShown);
    ads.ShowBanner();
    EXPECT_TRUE(fake.bannerShown);
    ads.HideBanner();
    EXPECT_FALSE(fake.bannerShown);
}

TEST_F(AdRoadTest, InterstitialsShowATenthOfASecondLaterOrAreSkipped) {
    AdsManager& ads = started();
    ASSERT_TRUE(fake.interstitialReady);
    ads.ShowInterstitialAd();
    env.frames(3);
    // The show is delayed, so a few frames are too short; the further 0.1 seconds carry it over
    // the mark.
    EXPECT_EQ(fake.count("ShowInterstitial"), 0u);
    env.session->advance(0.1);
    EXPECT_EQ(fake.count("ShowInterstitial"), 1u);
    EXPECT_TRUE(logged(*env.session, "error: ShowInterstitialAd"));

    // Emptied so that the next match can come only from the second request.
    env.session->recentLog.clear();
    ads.ShowInterstitialAd();  // the one shown is gone and the next has not loaded
    env.session->advance(0.2);
    EXPECT_EQ(fake.count("ShowInterstitial"), 1u);
    EXPECT_TRUE(logged(*env.session, "error: ShowInterstitialAd"));

    int closed = 0;
    ads.onAdClose = [&] { ++closed; };
    fake.events.interstitialHidden("inter-unit");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(fake.count("LoadInterstitial"), 2u);
}

TEST_F(AdRoadTest, ANewPlaneFromLevelNineAsksForAnInterstitial) {
    AdsManager& ads = started();
    ads.OnPlaneUnlock(8);
    // Longer than the tenth of a second before a show, so a count of 0 means that level 8 asked
    // for nothing.
    env.session->advance(0.2);
    EXPECT_EQ(fake.count("ShowInterstitial"), 0u);
    ads.OnPlaneUnlock(9);
    env.session->advance(0.2);
    EXPECT_EQ(fake.count("ShowInterstitial"), 1u);
}

TEST_F(AdRoadTest, TheSuccessDialogAsksForInterstitialsByStage) {
    AdsManager& ads = started();
    struct Case {
        int stage;
        int minAsked, maxAsked;  // out of 200 claims
    };
    const Case cases[] = {{1, 0, 0}, {4, 0, 0}, {5, 70, 130}, {9, 70, 130}, {10, 200, 200}, {120, 200, 200}};
    for (const Case& c : cases) {
        int asked = 0;
        // Counts requests and not ads shown. Stages 5 and 9 ask by chance, and the band from 70 to
        // 130, centred on half of the 200 claims, leaves room for the draw; at stages 10 and 120
        // each claim asks.
        for (int i = 0; i < 200; ++i) asked += ads.ShowInterstitialAfterStage(c.stage) ? 1 : 0;
        EXPECT_GE(asked, c.minAsked) << c.stage;
        EXPECT_LE(asked, c.maxAsked) << c.stage;
    }
    env.session->advance(0.2);
    EXPECT_EQ(fake.count("ShowInterstitial"), 1u);  // one was ready; the rest found none
}

TEST_F(AdRoadTest, WithoutAnAdNetworkNothingIsEverReady) {
    // Taken away before the manager starts, so each format meets a missing service from its first
    // step; the calls below must return without a crash, and the dialog's handler must stay
    // unpaid.
    ServicePlatform::Instance().setMediation(nullptr);
    AdsManager& ads = started();
    std::vector<bool> got;
    auto d = dialog(EventCode::Revive, got);
    AdControl::Instance().ShowAd(AdLocation::Revive);
    ads.ShowBanner();
    ads.ShowMRecAds();
    ads.ShowInterstitialAd();
    env.session->advance(1);
    EXPECT_FALSE(ads.isRewardedAdsReady());
    EXPECT_TRUE(logged(*env.session, "rewardvideo not ready"));
    EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace vx
