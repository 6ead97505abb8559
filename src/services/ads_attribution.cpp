// The attribution side of AdsManager: the test-period flag, the install-tracking gate and the milestone
// events of cleared stages and new planes.
#include <string>

#include "core/game_session.h"
#include "core/save_ranges.h"
#include "engine/scene/world.h"
#include "engine/time/random.h"
#include "engine/time/wall_clock.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/service_platform.h"

namespace vx {

namespace {

// Either limit alone opens the gate: stage 60 with any plane, or plane level 18 at any stage,
// because level 17 itself does not pass.
constexpr int kTrackingStage = 60;       // install tracking starts from this stage ...
constexpr int kTrackingPlaneLevel = 17;  // ... or with a plane above this level
const char* flag(bool b) { return b ? "True" : "False"; }

}  // namespace

// The first launch stores its verdict under kErrorCodeKey and later launches read it back, so a
// later change of the clock does not move an install in or out of the period. judged_ lets start()
// and the tracking gate both call this, in either order.
void AdsManager::JudgeDateTime() {
    if (judged_) return;
    judged_ = true;
    eng::PrefsStore& prefs = GameSession::current().prefs();
    if (readStoredInt(prefs, kFirstLaunchKey, 0) == 0) {
        // The test period: a first launch in 2021, up to the end of October.
        const double now = GameSession::current().clock().now();
        const auto from = static_cast<double>(eng::civilFromFields(2021, 1, 1, 0, 0, 0));
        // The end is exclusive: midnight at the start of 1 November is already outside, so all of
        // 31 October counts.
        const auto until = static_cast<double>(eng::civilFromFields(2021, 11, 1, 0, 0, 0));
        if (now >= from && now < until) {
            prefs.setInt(kErrorCodeKey, kTestPeriodErrorCode);
            _isInTestDateTime = true;
        } else {
            prefs.setInt(kErrorCodeKey, 0);
        }
        prefs.setInt(kFirstLaunchKey, 1);
    } else if (readStoredInt(prefs, kErrorCodeKey, 0) > 100) {
        _isInTestDateTime = true;
    }
    // Sets the flag in memory for this run only; the stored code keeps what the first launch
    // decided.
    if (ServicePlatform::Instance().testBuild()) _isInTestDateTime = true;
}

void AdsManager::InitAttribution() {
    AttributionSdk& a = ServicePlatform::Instance().attribution();
    a.GetInstance(ATTRIBUTION_API_KEY);
    a.OptIn({"ip_address", "advertising_id", "developer_device_id", "limit_ad_tracking", "referrer"});
    a.Connect();
    startRoutine(DelaySynEventsAttribution());
}

void AdsManager::InitInstallTrackingSDK() {
    InitInstallTrackingSDK(CurrentLevel(), ServicePlatform::Instance().planeLevel());
}

// Judges the date before the gate reads the flag, since a caller may get here before start() has
// run.
void AdsManager::InitInstallTrackingSDK(int currentLevel, int curPlaneLevel) {
    if (trackingInitialized) return;
    JudgeDateTime();
    if (currentLevel < kTrackingStage && curPlaneLevel <= kTrackingPlaneLevel && !_isInTestDateTime) return;
    startTrackingNow();
}

// Has no check of its own, so callers test trackingInitialized first.
void AdsManager::startTrackingNow() {
    InstallTracking& t = ServicePlatform::Instance().installTracking();
    t.Init(installTrackingDevKey, installTrackingAppId);
    t.Start();
    Debugger::Log("install tracking started");
    trackingInitialized = true;
}

void AdsManager::AttributionTrackEvent(const std::string& eventName, bool isOnlyOnce) {
    ServicePlatform::Instance().attribution().SendEvent(eventName);
    Debugger::Log("AttributionTrackEvent " + eventName + " isOnlyOnce " + flag(isOnlyOnce) +
                  " trackingInitialized " + flag(trackingInitialized));
}

// The event name is also the save key that marks it as sent, so it must not match another key of
// the same store. An event that comes before tracking has started is dropped without a mark and
// can still be sent later.
void AdsManager::InstallTrackingEvent(const std::string& eventName) {
    Debugger::Log(std::string("InstallTrackingEvent trackingInitialized ") + flag(trackingInitialized));
    if (!trackingInitialized) return;
    if (eventName.empty()) {
        Debugger::LogError("InstallTrackingEvent: an event needs a name");
        return;
    }
    eng::PrefsStore& prefs = GameSession::current().prefs();
    if (prefs.getInt(eventName, 0) > 0) return;
    ServicePlatform::Instance().installTracking().TrackEvent(eventName, {{eventName, "1"}});
    Debugger::Log("InstallTrackingEvent " + eventName);
    prefs.setInt(eventName, 1);
}

void AdsManager::OnLevelPass() { OnLevelPass(CurrentLevel()); }

void AdsManager::OnLevelPass(int clearedStage) {
    const int L = clearedStage;
    InitInstallTrackingSDK(L, ServicePlatform::Instance().planeLevel());
    Debugger::Log("OnLevelPass, " + std::to_string(L));
    if (L >= 40 && L % 20 == 0) {
        const std::string name = "Stage" + std::to_string(L);
        if (L >= 100 || random().range(0, 100) <= 84) AttributionTrackEvent(name, true);
        InstallTrackingEvent(name);
    }
    AnalyticsManager::LevelFinished(L - 1);
}

void AdsManager::OnPlaneUnlock(int level) {
    const int P = level;  // the catalogue has stored it as the current plane level already
    InitInstallTrackingSDK(CurrentLevel(), P);
    if (P >= 15) {
        const std::string name = "PlaneLevel" + std::to_string(level);
        InstallTrackingEvent(name);
        // Level 15 depends on the draw, 16 and 17 fail the test for multiples of 3, and 18, 21, 24
        // and so on go out without a draw.
        if (P % 3 == 0 && (P > 17 || random().range(0, 100) <= 84)) AttributionTrackEvent(name, true);
    }
    if (P >= 9) ShowInterstitialAd();
    AnalyticsManager::UnlockPlane(P);
}

eng::Routine AdsManager::DelaySynEventsAttribution() {
    co_await eng::endOfFrame();
    const bool testBuild = ServicePlatform::Instance().testBuild();
    // A test build starts install tracking at once, past the gate.
    if (testBuild && !trackingInitialized) startTrackingNow();
    co_await eng::seconds(5);
    if (!testBuild) co_return;
    // Then replays every milestone, so that a test build shows them all in the services' reports.
    InitInstallTrackingSDK();
    co_await eng::seconds(1);
    // Runs from Stage40 to Stage200 in steps of 20. InstallTrackingEvent marks each name as sent,
    // so a later run of the same installation repeats only the attribution events.
    for (int i = 2; i <= 10; ++i) {
        const std::string name = "Stage" + std::to_string(20 * i);
        AttributionTrackEvent(name, true);
        InstallTrackingEvent(name);
        co_await eng::seconds(0.2);
    }
    for (int n : {12, 15, 18, 21, 24, 27, 30, 33}) {
        const std::string name = "PlaneLevel" + std::to_string(n);
        AttributionTrackEvent(name, true);
        InstallTrackingEvent(name);
    }
}

}  // namespace vx
