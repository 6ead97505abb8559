#include "services/analytics_manager.h"

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/service_platform.h"

namespace vx {

namespace {

// The service, started first: an event reported before the component came alive starts it.
EventAnalyticsSdk& sdk() {
    AnalyticsManager::instance();
    return ServicePlatform::Instance().eventAnalytics();
}

}  // namespace

AnalyticsManager& AnalyticsManager::instance() {
    GameSession& s = GameSession::current();
    // The lookup goes through the current session and not a static variable, so the component
    // belongs to its session.
    if (AnalyticsManager* a = s.published<AnalyticsManager>()) return *a;
    eng::SceneObject& o = s.world().create("AnalyticsManager", &s.world().persistent());
    return o.add<AnalyticsManager>();
}

void AnalyticsManager::awake() {
    GameSession& s = GameSession::current();
    // A second component returns here, before it could replace the published one or start the
    // service again.
    if (s.published<AnalyticsManager>()) return;
    s.publish<AnalyticsManager>(this);
    ServicePlatform& p = ServicePlatform::Instance();
    p.eventAnalytics().Start(p.settings.eventAnalyticsAppKey, kChannel);
    p.eventAnalytics().SetLogEnabled(true);
}

void AnalyticsManager::LevelFinished(int level) {
    EventAnalyticsSdk& a = sdk();
    a.LevelFinished(level);
    // One finished level makes two reports: with the local service, level 3 gives "level_finished"
    // with level 3, then "LevelComplete" with value 3.
    a.Event("LevelComplete", std::to_string(level));
}

void AnalyticsManager::UnlockPlane(int level) { sdk().Event("PlaneUnlock", std::to_string(level)); }

void AnalyticsManager::LevelFaild(int level) {
    EventAnalyticsSdk& a = sdk();
    a.LevelFailed(level);
    a.Event("LevelFaild", std::to_string(level));
}

void AnalyticsManager::ExitLevel(int level) { sdk().Event("ExitLevel", std::to_string(level)); }

// The amount goes out with billing source 9 and zero coins.
void AnalyticsManager::Purchased(float amount) { sdk().Pay(amount, kStoreBillingSource, 0); }

void AnalyticsManager::OpenChest(const std::string& chestType) { sdk().Event("OpenChest", chestType); }

void AnalyticsManager::PlayVideoAds(const std::string& adsType) { sdk().Event("PlayVideoAds", adsType); }

void AnalyticsManager::PlayInterstitialAd() { sdk().Event("PlayInterstitialAd"); }

void AnalyticsManager::AbouteToPurchase(const std::string& productId) {
    EventAnalyticsSdk& a = sdk();
    a.Event("AbouteToPurchase", productId);
    // The product is part of this event's name, so every product has an event of its own: "gems"
    // gives "Click_Product_gems".
    a.Event("Click_Product_" + productId);
}

void AnalyticsManager::Share() { sdk().Event("Share"); }

void AnalyticsManager::UseBoost(const std::string& boost) { sdk().Event("UseBoost", boost); }

void AnalyticsManager::EventTrack(const std::string& eventName, const std::string& value) {
    sdk().Event(eventName, value);
}

void AnalyticsManager::Event(const std::string& eventName) { sdk().Event(eventName); }

void AnalyticsManager::SetUserId(const std::string&) {}

}  // namespace vx
