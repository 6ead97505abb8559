#pragma once
// The advertising and attribution front. For now: the calls the dialogs make to show and hide the banner
// and the medium rectangle (logged only, until the ad network is built), the test-period flag decided on
// the first launch, and the install-tracking gate with its once-only events.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/game_session.h"
#include "core/signal.h"

namespace vx {

// The install-tracking service.
class InstallTracking {
public:
    virtual ~InstallTracking() = default;
    virtual void start(std::string_view devKey, std::string_view appId) = 0;
    virtual void trackEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
};

class AdsManager final : public Published<AdsManager> {
public:
    // The component, created on first use under the objects kept across scenes; the first one alive wins.
    static AdsManager& Instance();

    static constexpr std::string_view kFirstLaunchKey = "firstlaunch";
    static constexpr std::string_view kErrorCodeKey = "error_code";
    // An install whose first launch fell in the test period.
    static constexpr int kTestPeriodErrorCode = 404;

    AdsManager();

    // Banner and medium rectangle under dialogs and tips.
    void ShowBanner();
    void HideBanner();
    void ShowMRecAds();
    void HideMRecAds();

    // Decides the test-period flag, once per run (the first launch makes it permanent).
    void JudgeDateTime();
    // Starts install tracking once the player has come far enough (stage 60, or a plane above level 17)
    // or in the test period; does nothing once started.
    void InitInstallTrackingSDK(int currentLevel, int curPlaneLevel);
    // Sends `eventName` at most once per installation, and only once tracking has started.
    void InstallTrackingEvent(const std::string& eventName);
    // A new highest plane level was reached and stored (its milestones come with the attribution work).
    void OnPlaneUnlock(int level);

    // Replaces the install-tracking service (tests; a platform with the real service).
    void setInstallTracking(std::unique_ptr<InstallTracking> t) { tracking_ = std::move(t); }

    // The application's version text: "1.0.0" marks a test build.
    std::string appVersion = "0.1.0";
    // Settings of the build.
    std::string installTrackingDevKey;
    std::string installTrackingAppId;

    bool _isInTestDateTime = false;
    bool trackingInitialized = false;

protected:
    void awake() override;
    // The first frame decides the test-period flag, after the scene has set the version text; the gate
    // decides it itself when it comes first.
    void start() override;

private:
    std::unique_ptr<InstallTracking> tracking_;
    bool judged_ = false;
};

// The hub of reward notices between the ad road and the reward flows.
class AdvertiseMgr : public Manager {
public:
    static AdvertiseMgr& Instance() { return GameSession::current().manager<AdvertiseMgr>(); }

    // Closes the waiting tip once a video has reported back (the tip subscribes while it is open).
    Signal<> OnWaitingTipHideEvent;
};

}  // namespace vx
