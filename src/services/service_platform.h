#pragma once
// What the outside services are in this session, their settings, and the game values they read. The
// services sit below the game's other layers, so whoever builds the game scene hands those values in
// here (the stage counter, the plane level, the daily-task count of watched videos ...). The application
// installs the ad network and the settings; a session without an ad network still plays, no ad is ever
// ready in it. The reporting services default to the local stand-ins.
#include <functional>
#include <memory>
#include <string>

#include "core/manager.h"
#include "services/ad_mediation.h"
#include "services/analytics_sdks.h"
#include "services/service_settings.h"

namespace vx {

class ServicePlatform : public Manager {
public:
    static ServicePlatform& Instance();

    ServicePlatform();

    ServiceSettings settings;

    AdMediation* mediation() const { return mediation_.get(); }
    void setMediation(std::unique_ptr<AdMediation> m) { mediation_ = std::move(m); }

    AttributionSdk& attribution() { return *attribution_; }
    InstallTracking& installTracking() { return *installTracking_; }
    EventAnalyticsSdk& eventAnalytics() { return *eventAnalytics_; }
    GameAnalyticsSdk& gameAnalytics() { return *gameAnalytics_; }
    void setAttribution(std::unique_ptr<AttributionSdk> s) { attribution_ = std::move(s); }
    void setInstallTracking(std::unique_ptr<InstallTracking> s) { installTracking_ = std::move(s); }
    void setEventAnalytics(std::unique_ptr<EventAnalyticsSdk> s) { eventAnalytics_ = std::move(s); }
    void setGameAnalytics(std::unique_ptr<GameAnalyticsSdk> s) { gameAnalytics_ = std::move(s); }

    // Game values, handed in by the game scene. Unset, they read as a fresh game (stage 1, plane 1) and
    // the notices go nowhere; a debug build refuses to start with one unset, but for the two whose unset
    // default is their meaning (vibrationAllowed, dialogOpen).
    std::function<int()> currentLevel;       // the stage counter
    std::function<int()> curPlaneLevel;      // the plane level flown now
    std::function<void()> onVideoWatched;    // one more video for the daily tasks
    std::function<void()> addAirDropBoxes;   // the four boxes of the air-drop prize
    std::function<bool()> vibrationAllowed;  // the player's vibration switch; unset allows vibration
    std::function<bool()> dialogOpen;        // a dialog or tip is open over the game; unset: none
    std::string versionText;                 // the application's version ("1.0.0" marks a test build)

    int stage() const { return currentLevel ? currentLevel() : 1; }
    int planeLevel() const { return curPlaneLevel ? curPlaneLevel() : 1; }
    bool vibrationOn() const { return !vibrationAllowed || vibrationAllowed(); }
    bool testBuild() const { return versionText == "1.0.0"; }

    // The developer's ad check panel is built with the game scene.
    bool adCheckPanel = false;

private:
    std::unique_ptr<AdMediation> mediation_;
    std::unique_ptr<AttributionSdk> attribution_;
    std::unique_ptr<InstallTracking> installTracking_;
    std::unique_ptr<EventAnalyticsSdk> eventAnalytics_;
    std::unique_ptr<GameAnalyticsSdk> gameAnalytics_;
};

}  // namespace vx
