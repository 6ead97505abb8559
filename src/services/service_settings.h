#pragma once
// Keys and identifiers of the outside services: settings, never part of the code. They live in a small
// text file in the save folder ("name = value" lines, "#" comments) and can be overridden on the command
// line. A missing file is written with fresh local values of the right shapes, since this build talks to
// local stand-ins only; each stand-in checks the shape of its key as the real service would.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct ServiceSettings {
    static constexpr std::string_view kFileName = "services.cfg";

    std::string adSdkKey;      // ad mediation: 86 letters and digits
    std::string rewardUnitID;  // ad units of the four formats
    std::string interstitialUnitID;
    std::string bannerUnitID;
    std::string mrecUnitID;
    std::string attributionApiKey;      // 32 upper-case letters and digits
    std::string installTrackingDevKey;  // 21 letters
    std::string installTrackingAppId;   // 10 digits
    std::string eventAnalyticsAppKey;   // 24 hexadecimal digits
    std::string gameAnalyticsAppId;     // 32 upper-case hexadecimal digits
    std::string gameAnalyticsChannel = "desktop";
    std::string nativeReceiver = "AdControl";   // the scene object native messages are sent to
    std::string interstitialMinSeconds = "60";  // never two interstitials closer than this

    // `interstitialMinSeconds` as a number: a whole number of seconds 0 ... 3600, else the default 60.
    int interstitialGapSeconds() const;

    // One setting by its file name; false (nothing changed) for a name that is not a setting.
    bool set(std::string_view name, std::string_view value);
    std::optional<std::string> get(std::string_view name) const;
    static std::vector<std::string_view> names();

    // Reads "name = value" lines over the current values. Unknown names and lines without "=" are
    // skipped, each noted in `problems` as "line N: ...".
    void parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    std::string toText() const;

    // Fresh local values of the documented shapes (the channel and the receiver keep their defaults).
    static ServiceSettings generated(uint64_t seed);
};

// Shapes of the keys, as the services check them.
bool isAdSdkKey(std::string_view s);
bool isAttributionApiKey(std::string_view s);
bool isInstallTrackingDevKey(std::string_view s);
bool isInstallTrackingAppId(std::string_view s);
bool isEventAnalyticsAppKey(std::string_view s);
bool isGameAnalyticsAppId(std::string_view s);

}  // namespace vx
