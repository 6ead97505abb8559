#include "services/ads_manager.h"

#include "engine/time/wall_clock.h"

namespace vx {

namespace {

// Until the analytics service is built its events go to the log.
class LoggedInstallTracking final : public InstallTracking {
public:
    void start(std::string_view, std::string_view) override { Debugger::Log("install tracking: start"); }
    void trackEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
        std::string line = "install tracking event " + std::string(name);
        for (const auto& [k, v] : values) line += " " + k + "=" + v;
        Debugger::Log(line);
    }
};

}  // namespace

AdsManager& AdsManager::Instance() {
    GameSession& s = GameSession::current();
    if (AdsManager* a = s.published<AdsManager>()) return *a;
    eng::SceneObject& o = s.world().create("AdsManager", &s.world().persistent());
    return o.add<AdsManager>();
}

AdsManager::AdsManager() : tracking_(std::make_unique<LoggedInstallTracking>()) {}

void AdsManager::awake() {
    if (!GameSession::current().published<AdsManager>()) GameSession::current().publish<AdsManager>(this);
}

void AdsManager::start() { JudgeDateTime(); }

void AdsManager::ShowBanner() { Debugger::Log("ShowBanner"); }
void AdsManager::HideBanner() { Debugger::Log("HideBanner"); }
void AdsManager::ShowMRecAds() { Debugger::Log("ShowMRecAds"); }
void AdsManager::HideMRecAds() { Debugger::Log("HideMRecAds"); }

void AdsManager::JudgeDateTime() {
    if (judged_) return;
    judged_ = true;
    eng::PrefsStore& prefs = GameSession::current().prefs();
    if (prefs.getInt(kFirstLaunchKey, 0) == 0) {
        // The test period: a first launch in 2021, up to the end of October.
        const double now = GameSession::current().clock().now();
        const auto from = static_cast<double>(eng::civilFromFields(2021, 1, 1, 0, 0, 0));
        const auto until = static_cast<double>(eng::civilFromFields(2021, 11, 1, 0, 0, 0));
        if (now >= from && now < until) {
            prefs.setInt(kErrorCodeKey, kTestPeriodErrorCode);
            _isInTestDateTime = true;
        } else {
            prefs.setInt(kErrorCodeKey, 0);
        }
        prefs.setInt(kFirstLaunchKey, 1);
    } else if (prefs.getInt(kErrorCodeKey, 0) > 100) {
        _isInTestDateTime = true;
    }
    if (appVersion == "1.0.0") _isInTestDateTime = true;
}

void AdsManager::InitInstallTrackingSDK(int currentLevel, int curPlaneLevel) {
    if (trackingInitialized) return;
    JudgeDateTime();
    if (currentLevel < 60 && curPlaneLevel <= 17 && !_isInTestDateTime) return;
    tracking_->start(installTrackingDevKey, installTrackingAppId);
    Debugger::Log("install tracking started");
    trackingInitialized = true;
}

void AdsManager::InstallTrackingEvent(const std::string& eventName) {
    Debugger::Log("InstallTrackingEvent trackingInitialized " +
                  std::string(trackingInitialized ? "True" : "False"));
    if (!trackingInitialized) return;
    if (eventName.empty()) {
        Debugger::LogError("InstallTrackingEvent: an event needs a name");
        return;
    }
    eng::PrefsStore& prefs = GameSession::current().prefs();
    if (prefs.getInt(eventName, 0) > 0) return;
    tracking_->trackEvent(eventName, {{eventName, "1"}});
    Debugger::Log("InstallTrackingEvent " + eventName);
    prefs.setInt(eventName, 1);
}

void AdsManager::OnPlaneUnlock(int level) { Debugger::Log("AdsManager: plane level " + std::to_string(level) + " unlocked"); }

}  // namespace vx
