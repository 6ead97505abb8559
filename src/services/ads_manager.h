#pragma once
// The ad mediation service and the attribution services, run from one component kept across scene
// changes. Ad side: one loaded ad per format, reloaded after every close or display failure and, after a
// failed load, retried after 2, 4, 8, 16, 32 and then 64 s; the rewarded video's completion; interstitials;
// the banner and the medium rectangle under dialogs. Attribution side: the test-period flag decided on
// the first launch, the install-tracking gate with its once-only events, and the milestone events of
// cleared stages and new planes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/published.h"
#include "core/signal.h"
#include "services/ad_control.h"
#include "services/advertise_mgr.h"

namespace vx {

class AdMediation;

class AdsManager final : public Published<AdsManager> {
public:
    // The component, created on first use under the objects kept across scenes; the first one alive wins.
    static AdsManager& Instance();

    static constexpr std::string_view kFirstLaunchKey = "firstlaunch";
    static constexpr std::string_view kErrorCodeKey = "error_code";
    // An install whose first launch fell in the test period.
    static constexpr int kTestPeriodErrorCode = 404;
    static constexpr int kMaxRetryExponent = 6;
    // Seconds before the next load after `attempt` failures in a row: 2, 4, ... 64, then 64.
    static double retryDelay(int attempt);

    // ---- ad side ----
    std::string rewardUnitID, interstitialUnitID, bannerUnitID, mrecUnitID;
    // The completion of the rewarded video being shown; it runs at most once.
    std::function<void()> onAdResult;
    // Called when an interstitial closes, if set.
    std::function<void()> onAdClose;
    int retryAttempt = 0;
    int retryInterAttempt = 0;
    bool isBannerLoaded = false;
    bool isMRecAdLoaded = false;
    bool mrecShowing_ = false;

    void InitAdMediationSDK();
    void ShowRewardedAds(std::function<void()> callback);
    bool isRewardedAdsReady() const;
    // A rewarded video is on the screen (asked for and not yet closed): the game behind it waits.
    bool rewardedOnScreen() const { return rewardedOnScreen_; }
    // Shows an interstitial a tenth of a second from now at the earliest, if one is ready then: never over
    // a dialog or tip the player is using, under a finger or just after a tap (it waits for them, up to
    // kInterstitialMaxWait), and never within the `interstitial_min_seconds` setting of the last one.
    void ShowInterstitialAd(std::function<void()> action = {});
    static constexpr double kInterstitialMaxWait = 120;
    static constexpr double kQuietAfterTap = 0.6;  // seconds untouched before one may come
    // The success dialog's claim button: an interstitial after stage 10 and later, after half of stages
    // 5 to 9 (a draw from 0 to 99 below 50), never before. True when one was asked for.
    bool ShowInterstitialAfterStage(int clearedStage);
    void ShowBanner();
    void HideBanner();
    void ShowMRecAds();
    void HideMRecAds();
    bool isMRecAdsLoaded() const { return isMRecAdLoaded; }
    // The medium rectangle is on screen (asked for and loaded), so dialogs keep above it.
    bool isMRecShowing() const { return mrecShowing_; }
    // The stage counter.
    int CurrentLevel() const;

    // The mediation service's callbacks.
    void OnSdkInitialized();
    void OnRewardedAdLoadedEvent(const std::string& unit);
    void OnRewardedAdLoadFailedEvent(const std::string& unit, int errorCode);
    void OnRewardedAdDisplayFailedEvent(const std::string& unit, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& unit);
    void OnRewardedAdClickedEvent(const std::string& unit);
    void OnRewardedAdHiddenEvent(const std::string& unit);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit);
    void OnInterstitialLoadedEvent(const std::string& unit);
    void OnInterstitialFailedEvent(const std::string& unit, int errorCode);
    void OnInterstitialDisplayFailedEvent(const std::string& unit, int errorCode);
    void OnInterstitialHiddenEvent(const std::string& unit);
    void OnBannerAdLoadedEvent(const std::string& unit);
    void OnMRecAdLoadedEvent(const std::string& unit);

    // ---- attribution side ----
    std::string ATTRIBUTION_API_KEY;
    std::string installTrackingDevKey, installTrackingAppId;
    bool _isInTestDateTime = false;
    bool trackingInitialized = false;

    // Decides the test-period flag, once per run (the first launch makes it permanent).
    void JudgeDateTime();
    void InitAttribution();
    // Starts install tracking once the player has come far enough (stage 60, or a plane above level 17)
    // or in the test period; does nothing once started.
    void InitInstallTrackingSDK();
    void InitInstallTrackingSDK(int currentLevel, int curPlaneLevel);
    // Sends `eventName` to the attribution service; `isOnlyOnce` is only logged.
    void AttributionTrackEvent(const std::string& eventName, bool isOnlyOnce);
    // Sends `eventName` at most once per installation, and only once tracking has started.
    void InstallTrackingEvent(const std::string& eventName);
    // A stage was cleared (the counter has not advanced yet).
    void OnLevelPass();
    // Stage `clearedStage` was cleared, whatever the counter says now.
    void OnLevelPass(int clearedStage);
    // A new highest plane level was reached and stored.
    void OnPlaneUnlock(int level);

protected:
    void awake() override;
    // The first frame: the date check, the mediation start, the attribution start, in that order.
    void start() override;
    void update() override;

private:
    // The player is at something an interstitial would cut into.
    bool playerBusy() const;
    void SetUpRewardedAds();
    void SetUpInterstitials();
    void SetUpBanner();
    void SetUpMRec();
    void LoadRewardedAd();
    void LoadInterstitial();
    eng::Routine loadAfter(double seconds, void (AdsManager::*load)());
    // The video asked for pays nothing: its completion goes, and the player is told why.
    void videoFailed(VideoFailure why);
    eng::Routine announceVideoFailure(VideoFailure why);
    eng::Routine showInterstitialSoon();
    eng::Routine DelaySynEventsAttribution();
    void startTrackingNow();
    AdMediation* mediation() const;

    bool rewardedOnScreen_ = false;
    double lastPressAt_ = -1e9, lastInterstitialAt_ = -1e9;  // unscaled seconds: a press or lift, a show
    bool failureAnnounced_ = false;                          // a notice waits for the waiting tip to go
    bool judged_ = false;
    bool mediationStarted_ = false;
    bool adsSetUp_ = false;
    std::vector<Subscription> sdkEvents_;
};

}  // namespace vx
