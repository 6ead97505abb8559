// The attribution side of AdsManager, observed through the local services' reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "engine/time/wall_clock.h"
#include "services/ads_manager.h"
#include "services/analytics_sdks.h"
#include "services/analytics_sink.h"
#include "services/service_platform.h"
#include "services_fixture.h"
#include "support/reopen.h"

namespace vx {
namespace {

double at(int y, int m, int d) { return static_cast<double>(eng::civilFromFields(y, m, d, 12, 0, 0)); }

// Names sent to a service, without its set-up calls.
std::vector<std::string> sent(std::string_view sink) {
    // Covers the set-up calls of both campaign services, so one filter serves either sink. Without
    // it, a check that nothing was sent would fail as soon as a service had started.
    static const std::vector<std::string> setUp = {"get_instance", "opt_in", "connect", "init", "start"};
    std::vector<std::string> out;
    for (const auto& r : AnalyticsSink::Instance().of(sink))
        if (std::find(setUp.begin(), setUp.end(), r.event) == setUp.end()) out.push_back(r.event);
    return out;
}

// Counts what the campaign services are sent, for the checks that need many draws.
struct Counts {
    // Indexing a map inserts a zero entry for a missing name. The tests therefore use empty() or
    // compare the whole map where nothing more than the expected names may appear.
    std::map<std::string, int> attribution, tracking;
};
// Stands in for the local attribution service and tallies sends by name. Set-up calls are ignored,
// so only events show up in the counts.
struct CountingAttribution final : AttributionSdk {
    explicit CountingAttribution(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
    void GetInstance(std::string_view) override {}
    void OptIn(const std::vector<std::string>&) override {}
    void Connect() override {}
    void SendEvent(std::string_view name) override { ++counts->attribution[std::string(name)]; }
    std::shared_ptr<Counts> counts;
};
struct CountingTracking final : InstallTracking {
    explicit CountingTracking(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
    void Init(std::string_view, std::string_view) override {}
    void Start() override {}
    void TrackEvent(std::string_view name, const std::map<std::string, std::string>&) override {
        ++counts->tracking[std::string(name)];
    }
    std::shared_ptr<Counts> counts;
};

class AttributionTest : public ::testing::Test {
protected:
    AttributionTest() { hooks(); }
    void hooks() {
        ServicePlatform& p = ServicePlatform::Instance();
        p.currentLevel = [this] { return stage; };
        p.curPlaneLevel = [this] { return plane; };
    }
    AdsManager& ads() { return AdsManager::Instance(); }
    // A new run on the same save.
    void restartAt(double when) {
        test::reopen(s);
        s->manualClock()->set(when);
        hooks();
    }
    std::shared_ptr<Counts> counting() {
        auto c = std::make_shared<Counts>();
        ServicePlatform::Instance().setAttribution(std::make_unique<CountingAttribution>(c));
        ServicePlatform::Instance().setInstallTracking(std::make_unique<CountingTracking>(c));
        return c;
    }
    bool trackingStarted() const {
        return !AnalyticsSink::Instance().of(kInstallTrackingSink, "start").empty();
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    int stage = 1;
    int plane = 1;
};

TEST_F(AttributionTest, FirstLaunchDateDecidesTheTestPeriodForGood) {
    struct Case {
        double firstLaunch;
        int errorCode;
        bool inTest;
    };
    // 31 October 2021 is the last day tested inside the period and 1 November the first outside.
    // June 2020 is outside too, so an early date alone is not enough.
    const Case cases[] = {
        {at(2021, 10, 15), 404, true}, {at(2021, 1, 1), 404, true}, {at(2021, 10, 31), 404, true},
        {at(2021, 11, 1), 0, false},   {at(2020, 6, 1), 0, false},  {at(2026, 12, 22), 0, false},
    };
    for (const Case& c : cases) {
        restartAt(c.firstLaunch);
        // Removes the decision carried over from the previous case, so that this counts as a first
        // launch.
        s->prefs().replaceAll({});
        ads().JudgeDateTime();
        EXPECT_EQ(s->prefs().getInt(AdsManager::kErrorCodeKey, -1), c.errorCode);
        EXPECT_EQ(s->prefs().getInt(AdsManager::kFirstLaunchKey), 1);
        EXPECT_EQ(ads()._isInTestDateTime, c.inTest);

        restartAt(at(2026, 12, 22));  // later launches follow the stored decision, whatever the date
        ads().JudgeDateTime();
        EXPECT_EQ(ads()._isInTestDateTime, c.inTest);
        // The second check must leave the stored code alone: a first launch on 15 October 2021
        // still reads 404 in 2026.
        EXPECT_EQ(s->prefs().getInt(AdsManager::kErrorCodeKey, -1), c.errorCode);
    }
}

TEST_F(AttributionTest, TheTestBuildIsAlwaysInTheTestPeriod) {
    // Marks the first launch as past without storing a code, which leaves the version as the only
    // ground for the flag.
    s->prefs().setInt(AdsManager::kFirstLaunchKey, 1);
    ServicePlatform::Instance().versionText = "1.0.0";
    ads().JudgeDateTime();
    EXPECT_TRUE(ads()._isInTestDateTime);
}

TEST_F(AttributionTest, TheFirstFrameRunsDateCheckAndAttributionStart) {
    s->manualClock()->set(at(2021, 10, 15));
    ads();
    s->advance(1.0 / 60);
    EXPECT_TRUE(ads()._isInTestDateTime);
    EXPECT_EQ(s->prefs().getInt(AdsManager::kErrorCodeKey), 404);
    const auto calls = AnalyticsSink::Instance().of(kAttributionSink);
    // Stops the test before the indexing below if a call is missing. The order counts as well: the
    // parameters are opted into between getting the instance and connecting.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].event, "get_instance");
    EXPECT_EQ(calls[1].values, (AnalyticsValues{{"parameters",
                                                 "ip_address,advertising_id,developer_device_id,"
                                                 "limit_ad_tracking,referrer"}}));
    EXPECT_EQ(calls[2].event, "connect");
}

TEST_F(AttributionTest, TheInstallTrackingGateOpens) {
    struct Case {
        int stage, plane;
        int errorCode;  // 404: first launch in the test period
        const char* version;
        bool opens;
    };
    // Four separate grounds open the gate: stage 60, plane 18, a stored 404 or version 1.0.0. The
    // first row misses all four by the narrowest margin, with stage 59 and plane 17.
    const Case cases[] = {
        {59, 17, 0, "0.1.0", false}, {1, 1, 0, "0.1.0", false},  {60, 1, 0, "0.1.0", true},
        {1, 18, 0, "0.1.0", true},   {1, 1, 404, "0.1.0", true}, {1, 1, 0, "1.0.0", true},
        {120, 40, 0, "0.1.0", true},
    };
    for (const Case& c : cases) {
        restartAt(at(2026, 12, 22));
        // Without this mark the planted code could be replaced, because a first launch on this
        // 2026 date stores 0.
        s->prefs().setInt(AdsManager::kFirstLaunchKey, 1);
        s->prefs().setInt(AdsManager::kErrorCodeKey, c.errorCode);
        ServicePlatform::Instance().versionText = c.version;
        stage = c.stage;
        plane = c.plane;
        // Without arguments the stage and plane come from the platform hooks, so both fields are
        // set beforehand.
        ads().InitInstallTrackingSDK();
        EXPECT_EQ(ads().trackingInitialized, c.opens)
            << c.stage << "/" << c.plane << "/" << c.errorCode << "/" << c.version;
        EXPECT_EQ(trackingStarted(), c.opens);
    }
    ads().InitInstallTrackingSDK();  // started once per run
    EXPECT_EQ(AnalyticsSink::Instance().of(kInstallTrackingSink, "start").size(), 1u);
}

TEST_F(AttributionTest, OnceOnlyEventsSurviveARestart) {
    ads().InstallTrackingEvent("Stage60");  // before the gate: dropped, not queued
    EXPECT_TRUE(sent(kInstallTrackingSink).empty());
    EXPECT_FALSE(s->prefs().hasKey("Stage60"));

    // This overload takes stage and plane directly; the hooks still report stage 1 here.
    ads().InitInstallTrackingSDK(60, 1);
    ads().InstallTrackingEvent("Stage60");
    ads().InstallTrackingEvent("Stage60");
    EXPECT_EQ(sent(kInstallTrackingSink), std::vector<std::string>{"Stage60"});
    EXPECT_EQ(AnalyticsSink::Instance().of(kInstallTrackingSink, "Stage60")[0].values,
              (AnalyticsValues{{"Stage60", "1"}}));
    EXPECT_EQ(s->prefs().getInt("Stage60"), 1);

    restartAt(at(2026, 12, 23));
    ads().InitInstallTrackingSDK(61, 1);
    // Shows that the gate is open in the new run, so the missing Stage60 below is due to its saved
    // key and not to a closed gate.
    EXPECT_TRUE(trackingStarted());
    ads().InstallTrackingEvent("Stage60");
    ads().InstallTrackingEvent("PlaneLevel18");
    EXPECT_EQ(sent(kInstallTrackingSink), std::vector<std::string>{"PlaneLevel18"});
}

TEST_F(AttributionTest, ClearedStagesSendTheirMilestones) {
    // Stage 50 is no milestone, so the attribution service hears nothing. The analytics events
    // carry the stage before the current one, 49, while milestone names use the current stage as
    // it is.
    stage = 50;
    ads().OnLevelPass();
    EXPECT_TRUE(sent(kAttributionSink).empty());
    const auto complete = AnalyticsSink::Instance().of(kEventAnalyticsSink, "LevelComplete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].values, (AnalyticsValues{{"value", "49"}}));
    EXPECT_EQ(AnalyticsSink::Instance().of(kEventAnalyticsSink, "level_finished")[0].values,
              (AnalyticsValues{{"level", "49"}}));
    EXPECT_TRUE(test::logged(*s, "OnLevelPass, 50"));

    // Stage 40 goes to the attribution service 85 times in 100; the install-tracking event is dropped
    // while the gate is closed.
    auto counts = counting();
    stage = 40;
    // At 85 in 100 the mean is 850 and the standard deviation about 11, so the limits of 800 and
    // 900 lie more than four deviations away and a chance failure is very unlikely.
    for (int i = 0; i < 1000; ++i) ads().OnLevelPass();
    EXPECT_GT(counts->attribution["Stage40"], 800);
    EXPECT_LT(counts->attribution["Stage40"], 900);
    EXPECT_TRUE(counts->tracking.empty());

    // From stage 100 always; stage 120 also opens the gate.
    stage = 120;
    for (int i = 0; i < 100; ++i) ads().OnLevelPass();
    EXPECT_EQ(counts->attribution["Stage120"], 100);
    // Attribution gets all 100 sends, but install tracking takes each name once. Comparing the
    // whole map also shows that the Stage40 events dropped earlier are not sent when the gate
    // opens.
    EXPECT_EQ(counts->tracking, (std::map<std::string, int>{{"Stage120", 1}}));
}

TEST_F(AttributionTest, NewPlanesSendTheirMilestones) {
    stage = 60;  // the gate is open
    // The test never calls InitInstallTrackingSDK, so the unlock itself has to open the gate.
    // Plane 16 goes to install tracking alone, whereas 18 below goes to both services.
    ads().OnPlaneUnlock(16);
    EXPECT_EQ(sent(kInstallTrackingSink), std::vector<std::string>{"PlaneLevel16"});
    EXPECT_TRUE(sent(kAttributionSink).empty());

    ads().OnPlaneUnlock(18);
    EXPECT_EQ(sent(kAttributionSink), std::vector<std::string>{"PlaneLevel18"});
    EXPECT_EQ(sent(kInstallTrackingSink), (std::vector<std::string>{"PlaneLevel16", "PlaneLevel18"}));
    // The interstitial request is looked for after 0.2 seconds of play, not straight after the
    // unlock.
    s->advance(0.2);
    EXPECT_TRUE(test::logged(*s, "error: ShowInterstitialAd"));  // asked for an interstitial
    const auto unlocked = AnalyticsSink::Instance().of(kEventAnalyticsSink, "PlaneUnlock");
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_EQ(unlocked[1].values, (AnalyticsValues{{"value", "18"}}));

    // Level 15: 85 times in 100 (the same name is offered to install tracking only once).
    auto counts = counting();
    for (int i = 0; i < 1000; ++i) ads().OnPlaneUnlock(15);
    EXPECT_GT(counts->attribution["PlaneLevel15"], 800);
    EXPECT_LT(counts->attribution["PlaneLevel15"], 900);
    // The gate opened before the services were swapped, and the event still reaches the
    // replacement. The saved name then stops the other 999 offers.
    EXPECT_EQ(counts->tracking, (std::map<std::string, int>{{"PlaneLevel15", 1}}));
}

TEST_F(AttributionTest, PlanesBelowFifteenSendNothingButTheUnlockEvent) {
    // Stage 60 meets the gate's threshold, so the stage is not what keeps install tracking silent.
    stage = 60;
    ads().OnPlaneUnlock(12);
    EXPECT_TRUE(sent(kAttributionSink).empty());
    EXPECT_TRUE(sent(kInstallTrackingSink).empty());
    EXPECT_EQ(AnalyticsSink::Instance().of(kEventAnalyticsSink, "PlaneUnlock").size(), 1u);
}

TEST_F(AttributionTest, ATestBuildReplaysEveryMilestone) {
    // Has to be in place before the first frame, when the manager starts up and acts on the
    // version.
    ServicePlatform::Instance().versionText = "1.0.0";
    ads();
    s->advance(1.0 / 60);
    EXPECT_TRUE(ads().trackingInitialized);  // at once, past the gate
    // The replay is spread over time, so the clock runs on for ten seconds before the lists are
    // compared.
    s->advance(10);
    std::vector<std::string> expected;
    // Gives Stage40 to Stage200 in steps of 20, nine names, followed by eight plane levels. The
    // exact match shows that the replay skips the 85 in 100 draw and includes PlaneLevel12, which
    // a normal unlock does not send.
    for (int i = 2; i <= 10; ++i) expected.push_back("Stage" + std::to_string(20 * i));
    for (int n : {12, 15, 18, 21, 24, 27, 30, 33}) expected.push_back("PlaneLevel" + std::to_string(n));
    EXPECT_EQ(sent(kAttributionSink), expected);
    EXPECT_EQ(sent(kInstallTrackingSink), expected);
}

TEST_F(AttributionTest, AReleaseBuildReplaysNothing) {
    ServicePlatform::Instance().versionText = "0.1.0";
    ads();
    // The same ten seconds as in the replay test, so an empty result means that no replay ran and
    // not that it was still waiting.
    s->advance(10);
    EXPECT_TRUE(sent(kAttributionSink).empty());
    EXPECT_FALSE(ads().trackingInitialized);
}

}  // namespace
}  // namespace vx
