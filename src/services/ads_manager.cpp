#include "services/ads_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/ad_mediation.h"
#include "services/service_platform.h"

namespace vx {

AdsManager& AdsManager::Instance() {
    GameSession& s = GameSession::current();
    if (AdsManager* a = s.published<AdsManager>()) return *a;
    eng::SceneObject& o = s.world().create("AdsManager", &s.world().persistent());
    return o.add<AdsManager>();
}

// Attempt 1 gives 2 s, attempt 6 gives 64 s and attempt 9 still 64 s; zero or less gives 1 s.
double AdsManager::retryDelay(int attempt) {
    return std::pow(2.0, std::clamp(attempt, 0, kMaxRetryExponent));
}

// A second component does not replace the published one, and start() then keeps it idle.
void AdsManager::awake() {
    GameSession& s = GameSession::current();
    if (!s.published<AdsManager>()) s.publish<AdsManager>(this);
    // The identifiers are settings of the scene, unless the scene set its own.
    const ServiceSettings& cfg = ServicePlatform::Instance().settings;
    auto fill = [](std::string& field, const std::string& value) {
        if (field.empty()) field = value;
    };
    fill(rewardUnitID, cfg.rewardUnitID);
    fill(interstitialUnitID, cfg.interstitialUnitID);
    fill(bannerUnitID, cfg.bannerUnitID);
    fill(mrecUnitID, cfg.mrecUnitID);
    fill(ATTRIBUTION_API_KEY, cfg.attributionApiKey);
    fill(installTrackingDevKey, cfg.installTrackingDevKey);
    fill(installTrackingAppId, cfg.installTrackingAppId);
}

void AdsManager::start() {
    // Only the instance runs the services; a second component stays idle.
    if (GameSession::current().published<AdsManager>() != this) return;
    JudgeDateTime();
    InitAdMediationSDK();
    InitAttribution();
}

AdMediation* AdsManager::mediation() const { return ServicePlatform::Instance().mediation(); }

int AdsManager::CurrentLevel() const { return ServicePlatform::Instance().stage(); }

// The member pointer lets one routine serve both the rewarded and the interstitial retry.
eng::Routine AdsManager::loadAfter(double seconds, void (AdsManager::*load)()) {
    // Real time: a battle slowed down, or a game paused under a dialog, must not hold back the next ad.
    co_await eng::realSeconds(seconds);
    (this->*load)();
}

// ---- mediation start ----

void AdsManager::InitAdMediationSDK() {
    AdMediation* m = mediation();
    if (!m) {
        Debugger::Log("AdsManager: no ad network in this session; no ad will be ready");
        return;
    }
    // Set only once a network exists, so a call that found none does not block a later one.
    if (mediationStarted_) return;
    mediationStarted_ = true;
    // Subscribed before InitializeSdk, so that a report raised during that call is not missed.
    sdkEvents_.push_back(m->events.sdkInitialized.subscribe([this] { OnSdkInitialized(); }));
    m->SetSdkKey(ServicePlatform::Instance().settings.adSdkKey);
    m->InitializeSdk();
    if (ServicePlatform::Instance().testBuild()) m->SetVerboseLogging(true);
}

// The set-up methods use mediation() without a null check, so they must run only from here, in
// answer to the service's own event.
void AdsManager::OnSdkInitialized() {
    // One set-up per run, even if the service reports twice.
    if (adsSetUp_) return;
    // A second pass would subscribe every handler again, and one failed load would then count
    // twice and start two retries.
    adsSetUp_ = true;
    SetUpRewardedAds();
    SetUpInterstitials();
    SetUpBanner();
    SetUpMRec();
}

// ---- rewarded ----

void AdsManager::SetUpRewardedAds() {
    AdMediationEvents& e = mediation()->events;
    sdkEvents_.push_back(
        e.rewardedLoaded.subscribe([this](const std::string& u) { OnRewardedAdLoadedEvent(u); }));
    sdkEvents_.push_back(e.rewardedLoadFailed.subscribe(
        [this](const std::string& u, int c) { OnRewardedAdLoadFailedEvent(u, c); }));
    sdkEvents_.push_back(e.rewardedDisplayFailed.subscribe(
        [this](const std::string& u, int c) { OnRewardedAdDisplayFailedEvent(u, c); }));
    sdkEvents_.push_back(
        e.rewardedDisplayed.subscribe([this](const std::string& u) { OnRewardedAdDisplayedEvent(u); }));
    sdkEvents_.push_back(
        e.rewardedClicked.subscribe([this](const std::string& u) { OnRewardedAdClickedEvent(u); }));
    sdkEvents_.push_back(
        e.rewardedHidden.subscribe([this](const std::string& u) { OnRewardedAdHiddenEvent(u); }));
    sdkEvents_.push_back(
        e.rewardedReward.subscribe([this](const std::string& u) { OnRewardedAdReceivedRewardEvent(u); }));
    // The load comes after the subscriptions, so even an immediate result finds its handlers.
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    if (AdMediation* m = mediation()) m->LoadRewardedAd(rewardUnitID);
}

// Ends the run of failures: the next failed load waits 2 s again.
void AdsManager::OnRewardedAdLoadedEvent(const std::string&) { retryAttempt = 0; }

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, int errorCode) {
    // Counted before the delay is worked out, so the first failure waits 2 s and the third in a
    // row 8 s.
    ++retryAttempt;
    const double delay = retryDelay(retryAttempt);
    Debugger::Log("OnRewardedAdLoadFailedEvent " + std::to_string(errorCode) + ", next load in " +
                  std::to_string(static_cast<int>(delay)) + " s");
    startRoutine(loadAfter(delay, &AdsManager::LoadRewardedAd));
}

// Unlike a failed load, this asks for the next video at once, with no growing delay.
void AdsManager::OnRewardedAdDisplayFailedEvent(const std::string&, int errorCode) {
    Debugger::LogError("OnRewardedAdDisplayFailedEvent " + std::to_string(errorCode));
    rewardedOnScreen_ = false;
    if (onAdResult) videoFailed(VideoFailure::Unavailable);
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&) {}

void AdsManager::OnRewardedAdClickedEvent(const std::string&) {}

void AdsManager::OnRewardedAdHiddenEvent(const std::string&) {
    rewardedOnScreen_ = false;
    // The reward comes before the close; a completion still held here was not earned.
    if (onAdResult) videoFailed(VideoFailure::ClosedEarly);
    LoadRewardedAd();
}

void AdsManager::videoFailed(VideoFailure why) {
    // Cleared before any listener runs, so that a listener asking for another video can store a
    // new completion without losing it here.
    onAdResult = nullptr;
    // The ad layer has reported back: the waiting tip has nothing left to wait for.
    Signal<>& hide = AdvertiseMgr::Instance().OnWaitingTipHideEvent;
    if (hide.size() > 0) hide();
    // One notice at a time: a further failure while one is waiting adds nothing, and the first
    // reason is the one told.
    if (failureAnnounced_) return;
    failureAnnounced_ = true;
    startRoutine(announceVideoFailure(why));
}

eng::Routine AdsManager::announceVideoFailure(VideoFailure why) {
    // A video that is not there is known before the requester opens its waiting tip; the notice waits
    // until that tip has gone, so that it is read on the dialog the player returns to.
    co_await eng::endOfFrame();
    // The tip subscribes to this signal while it is open, so a subscriber count of zero means that
    // it has gone.
    Signal<>& waiting = AdvertiseMgr::Instance().OnWaitingTipHideEvent;
    while (waiting.size() > 0) co_await eng::nextFrame();
    // Lowered before the listeners run, so that a new request made from one of them can queue its
    // own notice.
    failureAnnounced_ = false;
    Signal<VideoFailure>& failed = AdvertiseMgr::Instance().OnVideoFailedEvent;
    if (failed.size() > 0) failed(why);
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&) {
    Debugger::Log("OnRewardedAdReceivedRewardEvent");
    if (!onAdResult) return;
    // A video pays once: a second report of the same video finds nothing to pay.
    auto completion = std::exchange(onAdResult, nullptr);
    // onAdResult is already empty here, so the completion may ask for another video, and the close
    // event that follows finds nothing to report as ClosedEarly.
    completion();
}

bool AdsManager::isRewardedAdsReady() const {
    AdMediation* m = mediation();
    return m && m->IsRewardedAdReady(rewardUnitID);
}

// When no video is ready the callback is dropped and never runs; the requester hears of it only
// through OnVideoFailedEvent.
void AdsManager::ShowRewardedAds(std::function<void()> callback) {
    if (!isRewardedAdsReady()) {
        Debugger::Log("rewardvideo not ready");
        // The waiting tip the requester opens next runs its course; then the player hears why.
        if (!failureAnnounced_) {
            failureAnnounced_ = true;
            startRoutine(announceVideoFailure(VideoFailure::Unavailable));
        }
        return;
    }
    // Stored before the show call, so that an event raised during that call finds the completion
    // and the flag in place.
    onAdResult = std::move(callback);
    rewardedOnScreen_ = true;
    mediation()->ShowRewardedAd(rewardUnitID);
}

// ---- interstitials ----

void AdsManager::SetUpInterstitials() {
    AdMediationEvents& e = mediation()->events;
    sdkEvents_.push_back(
        e.interstitialLoaded.subscribe([this](const std::string& u) { OnInterstitialLoadedEvent(u); }));
    sdkEvents_.push_back(e.interstitialLoadFailed.subscribe(
        [this](const std::string& u, int c) { OnInterstitialFailedEvent(u, c); }));
    sdkEvents_.push_back(e.interstitialDisplayFailed.subscribe(
        [this](const std::string& u, int c) { OnInterstitialDisplayFailedEvent(u, c); }));
    sdkEvents_.push_back(
        e.interstitialHidden.subscribe([this](const std::string& u) { OnInterstitialHiddenEvent(u); }));
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    if (AdMediation* m = mediation()) m->LoadInterstitial(interstitialUnitID);
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&) { retryInterAttempt = 0; }

// Counts apart from the rewarded video, so failures of one format do not lengthen the other's
// wait.
void AdsManager::OnInterstitialFailedEvent(const std::string&, int errorCode) {
    ++retryInterAttempt;
    startRoutine(loadAfter(retryDelay(retryInterAttempt), &AdsManager::LoadInterstitial));
    Debugger::LogError("OnInterstitialFailedEvent " + std::to_string(errorCode));
}

void AdsManager::OnInterstitialDisplayFailedEvent(const std::string&, int) { LoadInterstitial(); }

void AdsManager::OnInterstitialHiddenEvent(const std::string&) {
    // The next load is requested before onAdClose runs, so it does not depend on what that
    // callback does.
    LoadInterstitial();
    if (onAdClose) onAdClose();
}

void AdsManager::ShowInterstitialAd(std::function<void()>) { startRoutine(showInterstitialSoon()); }

bool AdsManager::ShowInterstitialAfterStage(int clearedStage) {
    // Only stages 5 to 9 use up a random draw. True means that an ad was asked for, not that one
    // appears, since readiness is checked later in showInterstitialSoon.
    const bool ask = clearedStage >= 10 || (clearedStage >= 5 && random().range(0, 100) < 50);
    if (ask) ShowInterstitialAd();
    return ask;
}

void AdsManager::update() {
    if (input().pointerPressed() || input().pointerReleased()) lastPressAt_ = time().unscaledTime();
}

bool AdsManager::playerBusy() const {
    const ServicePlatform& p = ServicePlatform::Instance();
    const double now = time().unscaledTime();
    return rewardedOnScreen_ || (p.dialogOpen && p.dialogOpen()) || input().pointerHeld() ||
           now - lastPressAt_ < kQuietAfterTap;
}

eng::Routine AdsManager::showInterstitialSoon() {
    co_await eng::realSeconds(0.1);
    // A dialog's own action (a claim, a tab) is the player's: the ad waits until the dialog is closed and
    // the finger has rested, so that it never swallows a tap meant for the game.
    const double asked = time().unscaledTime();
    while (playerBusy()) {
        if (time().unscaledTime() - asked > kInterstitialMaxWait) co_return;
        co_await eng::nextFrame();
    }
    Debugger::LogError("ShowInterstitialAd");
    const double now = time().unscaledTime();
    const int gap = ServicePlatform::Instance().settings.interstitialGapSeconds();
    if (now - lastInterstitialAt_ < gap) {
        Debugger::Log("Interstitial skipped: the last one was " +
                      std::to_string(static_cast<int>(now - lastInterstitialAt_)) + " s ago");
        co_return;
    }
    AdMediation* m = mediation();
    if (m && m->IsInterstitialReady(interstitialUnitID)) {
        m->ShowInterstitial(interstitialUnitID);
        lastInterstitialAt_ = now;
    }
}

// ---- banner and medium rectangle ----

void AdsManager::SetUpBanner() {
    AdMediation* m = mediation();
    sdkEvents_.push_back(
        m->events.bannerLoaded.subscribe([this](const std::string& u) { OnBannerAdLoadedEvent(u); }));
    m->CreateBanner(bannerUnitID, AdViewPosition::BottomCenter);
    m->SetBannerBackgroundColor(bannerUnitID, eng::Color{0, 0, 0, 255});
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&) {
    isBannerLoaded = true;
    // Shown only on request.
    if (AdMediation* m = mediation()) m->HideBanner(bannerUnitID);
}

// A request made before the banner has loaded is dropped, not remembered.
void AdsManager::ShowBanner() {
    AdMediation* m = mediation();
    if (m && isBannerLoaded) m->ShowBanner(bannerUnitID);
}

void AdsManager::HideBanner() {
    if (AdMediation* m = mediation()) m->HideBanner(bannerUnitID);
}

void AdsManager::SetUpMRec() {
    AdMediation* m = mediation();
    sdkEvents_.push_back(
        m->events.mrecLoaded.subscribe([this](const std::string& u) { OnMRecAdLoadedEvent(u); }));
    m->CreateMRec(mrecUnitID, AdViewPosition::BottomCenter);
}

void AdsManager::OnMRecAdLoadedEvent(const std::string&) {
    isMRecAdLoaded = true;
    HideMRecAds();
}

void AdsManager::ShowMRecAds() {
    // Early players see no large ads.
    if (CurrentLevel() <= 4) return;
    if (!isMRecAdLoaded) {
        ShowBanner();
        return;
    }
    if (AdMediation* m = mediation()) {
        m->ShowMRec(mrecUnitID);
        mrecShowing_ = true;
    }
    // Both views sit at the bottom centre, so the strip must go when the rectangle shows.
    HideBanner();
}

// Takes down both views because ShowMRecAds may have put up either; a caller need not know which.
void AdsManager::HideMRecAds() {
    if (AdMediation* m = mediation()) m->HideMRec(mrecUnitID);
    mrecShowing_ = false;
    HideBanner();
}

}  // namespace vx
