#pragma once
// The ad mediation service as the game uses it: an SDK key, initialisation, and four formats (rewarded
// video, interstitial, bottom banner, medium rectangle), each by ad unit. Answers come back as
// callbacks, on the main thread, always after the call that caused them has returned.
#include <string>

#include "core/signal.h"
#include "engine/render/draw_list.h"

namespace vx {

enum class AdViewPosition { BottomCenter };

struct AdMediationEvents {
    Signal<> sdkInitialized;

    Signal<const std::string&> rewardedLoaded;
    Signal<const std::string&, int> rewardedLoadFailed;  // unit, error code
    Signal<const std::string&, int> rewardedDisplayFailed;
    Signal<const std::string&> rewardedDisplayed;
    Signal<const std::string&> rewardedClicked;
    Signal<const std::string&> rewardedHidden;  // the player closed the video
    Signal<const std::string&> rewardedReward;  // watched to the end

    Signal<const std::string&> interstitialLoaded;
    Signal<const std::string&, int> interstitialLoadFailed;
    Signal<const std::string&, int> interstitialDisplayFailed;
    Signal<const std::string&> interstitialHidden;

    Signal<const std::string&> bannerLoaded;
    Signal<const std::string&> mrecLoaded;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;  // answers with sdkInitialized
    virtual void SetVerboseLogging(bool on) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual void CreateBanner(const std::string& unit, AdViewPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, eng::Color color) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual void CreateMRec(const std::string& unit, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& unit) = 0;
    virtual void HideMRec(const std::string& unit) = 0;

    AdMediationEvents events;
};

}  // namespace vx
