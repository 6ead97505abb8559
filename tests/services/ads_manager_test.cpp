/*
 * Drives AdsManager with a manual clock and saved preferences to pin down its date check, its
 * tracking gate and its once-only events. The fixture owns a test GameSession; restartAt replaces
 * it and carries the preference entries over, so a test can tell what is saved from what belongs
 * to one run. FakeTracking writes into a Tracked record shared with the fixture, which keeps the
 * results readable after the manager has taken ownership of the fake. The last two tests cover the
 * ad placement log and the waiting-tip event.
 */
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "engine/time/wall_clock.h"

namespace vx {
namespace {

// Noon is twelve hours from either midnight, so the cases test the date and not the edge of a day.
double at(int y, int m, int d) { return static_cast<double>(eng::civilFromFields(y, m, d, 12, 0, 0)); }

struct Tracked {
    int starts = 0;
    std::vector<std::string> events;
};

// Flattens an event and its values into one string: Stage60 with {Stage60: 1} becomes "Stage60
// Stage60=1". The map iterates in key order, so the text is predictable.
struct FakeTracking final : InstallTracking {
    explicit FakeTracking(std::shared_ptr<Tracked> t) : out(std::move(t)) {}
    void start(std::string_view, std::string_view) override { ++out->starts; }
    void trackEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
        std::string e(name);
        for (const auto& [k, v] : values) e += " " + k + "=" + v;
        out->events.push_back(e);
    }
    std::shared_ptr<Tracked> out;
};

class AdsManagerTest : public ::testing::Test {
protected:
    // A null tracked means the current manager has no fake yet. Call ads() before reading tracked,
    // since nothing else creates it.
    AdsManager& ads() {
        AdsManager& a = AdsManager::Instance();
        if (!tracked) {
            tracked = std::make_shared<Tracked>();
            a.setInstallTracking(std::make_unique<FakeTracking>(tracked));
        }
        return a;
    }
    // The old session is destroyed before the new one is made, so the two never overlap. Clearing
    // tracked makes the next ads() install a fresh fake with zero starts and no events.
    void restartAt(double when) {
        auto entries = s->prefs().entries();
        s.reset();
        s = GameSession::forTests();
        s->prefs().replaceAll(entries);
        s->manualClock()->set(when);
        tracked.reset();
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    std::shared_ptr<Tracked> tracked;
};

TEST_F(AdsManagerTest, FirstLaunchDateDecidesTheTestPeriodForGood) {
    struct Case {
        double firstLaunch;
        int errorCode;
        bool inTest;
    };
    const Case cases[] = {
        {at(2021, 10, 15), 404, true}, {at(2021, 1, 1), 404, true},  {at(2021, 11, 1), 0, false},
        {at(2020, 6, 1), 0, false},    {at(2026, 12, 22), 0, false},
    };
    for (const Case& c : cases) {
        restartAt(c.firstLaunch);
        // restartAt has just copied the previous case's decision into the new session; without
        // this wipe the launch would not count as a first one.
        s->prefs().replaceAll({});
        ads().JudgeDateTime();
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(s->prefs().getInt(AdsManager::kErrorCodeKey, -1), c.errorCode);
        EXPECT_EQ(s->prefs().getInt(AdsManager::kFirstLaunchKey), 1);
        EXPECT_EQ(ads()._isInTestDateTime, c.inTest);

        restartAt(at(2026, 12, 22));  // later launches follow the stored decision, whatever the date
        ads().JudgeDateTime();
        EXPECT_EQ(ads()._isInTestDateTime, c.inTest);
    }
}

TEST_F(AdsManagerTest, TestBuildVersionIsAlwaysInTheTestPeriod) {
    // With the first launch already marked and no error code stored, only the version can make the
    // flag true.
    s->prefs().setInt(AdsManager::kFirstLaunchKey, 1);
    ads().appVersion = "1.0.0";
    ads().JudgeDateTime();
    EXPECT_TRUE(ads()._isInTestDateTime);
}

TEST_F(AdsManagerTest, TheFirstFrameDecidesTheFlag) {
    s->manualClock()->set(at(2021, 10, 15));
    ads();
    s->advance(1.0 / 60);
    EXPECT_TRUE(ads()._isInTestDateTime);
    EXPECT_EQ(s->prefs().getInt(AdsManager::kErrorCodeKey), 404);
}

TEST_F(AdsManagerTest, TrackingStartsOnceTheGateOpens) {
    struct Case {
        int stage, plane;
        bool opens;
    };
    // Either threshold is enough: stage 60 or plane 18. 59/17 falls one short on both and stays
    // shut.
    const Case cases[] = {{59, 17, false}, {1, 1, false}, {60, 1, true}, {1, 18, true}};
    for (const Case& c : cases) {
        restartAt(at(2026, 12, 22));
        ads().InitInstallTrackingSDK(c.stage, c.plane);
        EXPECT_EQ(ads().trackingInitialized, c.opens) << c.stage << "/" << c.plane;
        EXPECT_EQ(tracked->starts, c.opens ? 1 : 0);
    }
    // The last case has already started tracking in this run, so two more calls must leave the
    // count at 1.
    ads().InitInstallTrackingSDK(100, 40);
    ads().InitInstallTrackingSDK(100, 40);
    EXPECT_EQ(tracked->starts, 1);
}

TEST_F(AdsManagerTest, TestPeriodOpensTheGateAtOnce) {
    s->prefs().setInt(AdsManager::kFirstLaunchKey, 1);
    s->prefs().setInt(AdsManager::kErrorCodeKey, 404);
    // Stage 1 and plane 1 miss both thresholds, which leaves the stored 404 as the reason for
    // opening.
    ads().InitInstallTrackingSDK(1, 1);
    EXPECT_TRUE(ads().trackingInitialized);
}

TEST_F(AdsManagerTest, OnceOnlyEventsAreSentOncePerInstallation) {
    ads().InstallTrackingEvent("Stage60");  // before the gate: dropped, not queued
    EXPECT_TRUE(tracked->events.empty());
    // The event name doubles as the preference key. A dropped event must not leave it behind, or
    // the later send would be blocked.
    EXPECT_FALSE(s->prefs().hasKey("Stage60"));

    ads().InitInstallTrackingSDK(60, 1);
    ads().InstallTrackingEvent("Stage60");
    ads().InstallTrackingEvent("Stage60");
    EXPECT_EQ(tracked->events, (std::vector<std::string>{"Stage60 Stage60=1"}));
    EXPECT_EQ(s->prefs().getInt("Stage60"), 1);

    restartAt(at(2026, 12, 23));
    ads().InitInstallTrackingSDK(61, 1);
    ads().InstallTrackingEvent("Stage60");
    ads().InstallTrackingEvent("PlaneLevel18");
    EXPECT_EQ(tracked->events, (std::vector<std::string>{"PlaneLevel18 PlaneLevel18=1"}));
}

TEST_F(AdsManagerTest, AdPlacementsAreLoggedUntilTheAdNetworkArrives) {
    // The comparison below is exact, so lines logged earlier have to go first.
    s->recentLog.clear();
    ads().ShowBanner();
    ads().ShowMRecAds();
    ads().HideMRecAds();
    ads().HideBanner();
    EXPECT_EQ(std::vector<std::string>(s->recentLog.begin(), s->recentLog.end()),
              (std::vector<std::string>{"ShowBanner", "ShowMRecAds", "HideMRecAds", "HideBanner"}));
}

TEST_F(AdsManagerTest, WaitingTipHearsTheVideoReport) {
    int closed = 0;
    // The subscription lives as long as its handle; after reset the second call of the event no
    // longer reaches the counter.
    Subscription sub = AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([&] { ++closed; });
    AdvertiseMgr::Instance().OnWaitingTipHideEvent();
    sub.reset();
    AdvertiseMgr::Instance().OnWaitingTipHideEvent();
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace vx
