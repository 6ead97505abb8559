#pragma once
// The four reporting services the game feeds, each as the calls the game makes of it, with a local
// stand-in that writes every call to the analytics sink (analytics.jsonl). Nothing here ever answers back
// or waits: the game only reports.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Measures which advertising campaign brought a player, fed with milestone events.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void GetInstance(std::string_view apiKey) = 0;
    virtual void OptIn(const std::vector<std::string>& deviceParameters) = 0;
    virtual void Connect() = 0;
    virtual void SendEvent(std::string_view name) = 0;
};

// The second campaign measure: started late (behind a gate), events with text values.
class InstallTracking {
public:
    virtual ~InstallTracking() = default;
    virtual void Init(std::string_view devKey, std::string_view appId) = 0;
    virtual void Start() = 0;
    virtual void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
};

// Named events with an optional value, and the game-level calls.
class EventAnalyticsSdk {
public:
    virtual ~EventAnalyticsSdk() = default;
    virtual void Start(std::string_view appKey, std::string_view channel) = 0;
    virtual void SetLogEnabled(bool on) = 0;
    virtual void Event(std::string_view name) = 0;
    virtual void Event(std::string_view name, std::string_view value) = 0;
    virtual void LevelFinished(int level) = 0;
    virtual void LevelFailed(int level) = 0;
    virtual void Pay(double amount, int source, int coins) = 0;
};

enum class GameAccountType { Anonymous = 0, Registered = 1 };

// Play sessions of the game.
class GameAnalyticsSdk {
public:
    virtual ~GameAnalyticsSdk() = default;
    virtual void StartSession(std::string_view appId, std::string_view channel) = 0;
    virtual void EndSession() = 0;
    virtual std::string DeviceId() = 0;
    virtual void SetAccount(std::string_view id, GameAccountType type, int level) = 0;
    // Ad results reported by label (the game's own extension of its session reports).
    virtual void AdEvent(std::string_view name, std::string_view param) = 0;
};

// Sink names of the stand-ins.
inline constexpr std::string_view kAttributionSink = "attribution";
inline constexpr std::string_view kInstallTrackingSink = "install_tracking";
inline constexpr std::string_view kEventAnalyticsSink = "event_analytics";
inline constexpr std::string_view kGameAnalyticsSink = "game_analytics";
inline constexpr std::string_view kNativeSink = "native";
inline constexpr std::string_view kAdsSink = "ads";

class LocalAttribution final : public AttributionSdk {
public:
    void GetInstance(std::string_view apiKey) override;
    void OptIn(const std::vector<std::string>& deviceParameters) override;
    void Connect() override;
    void SendEvent(std::string_view name) override;
};

class LocalInstallTracking final : public InstallTracking {
public:
    void Init(std::string_view devKey, std::string_view appId) override;
    void Start() override;
    void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) override;
};

class LocalEventAnalytics final : public EventAnalyticsSdk {
public:
    void Start(std::string_view appKey, std::string_view channel) override;
    void SetLogEnabled(bool on) override { log_ = on; }
    void Event(std::string_view name) override;
    void Event(std::string_view name, std::string_view value) override;
    void LevelFinished(int level) override;
    void LevelFailed(int level) override;
    void Pay(double amount, int source, int coins) override;

private:
    void send(std::string_view event, std::vector<std::pair<std::string, std::string>> values);
    bool log_ = false;
};

class LocalGameAnalytics final : public GameAnalyticsSdk {
public:
    void StartSession(std::string_view appId, std::string_view channel) override;
    void EndSession() override;
    std::string DeviceId() override { return "desktop"; }
    void SetAccount(std::string_view id, GameAccountType type, int level) override;
    void AdEvent(std::string_view name, std::string_view param) override;
};

}  // namespace vx
