#pragma once
// Named events of the event analytics service. The component starts the service when it comes alive;
// the operations are the game's vocabulary of events, and any of them may be called from anywhere.
#include <string>
#include <string_view>

#include "core/published.h"

namespace vx {

class AnalyticsManager final : public Published<AnalyticsManager> {
public:
    static constexpr std::string_view kChannel = "StoreChannel";
    static constexpr int kStoreBillingSource = 9;

    // The component, created on first use under the objects kept across scenes; the first one alive wins.
    static AnalyticsManager& instance();

    static void LevelFinished(int level);
    static void UnlockPlane(int level);
    static void LevelFaild(int level);
    static void ExitLevel(int level);
    static void Purchased(float amount);
    static void OpenChest(const std::string& chestType);
    static void PlayVideoAds(const std::string& adsType);
    static void PlayInterstitialAd();
    static void AbouteToPurchase(const std::string& productId);
    static void Share();
    static void UseBoost(const std::string& boost);
    static void EventTrack(const std::string& eventName, const std::string& value);
    static void Event(const std::string& eventName);
    static void SetUserId(const std::string& id);

protected:
    void awake() override;
};

}  // namespace vx
