#pragma once
// Setting up the services of a run. The application installs the desktop's stand-ins; the game scene
// puts the services' components among the kept objects.
#include <optional>
#include <string>
#include <vector>

#include "services/local_ad_network.h"

namespace vx {

struct LocalServiceOptions {
    LocalAdOptions ads;
    bool adCheckPanel = false;
    std::vector<std::string> settingOverrides;  // "name=value"
};

// Reads the service settings from the save folder (writing fresh local ones there when the file is
// missing), applies the overrides, opens analytics.jsonl for appending and installs the local ad network.
// An override that names no setting, or has no "=", is an error (returned; nothing is installed).
// Why the command line's overrides (NAME=VALUE) cannot be applied, or nothing: checked before anything is
// started, so a refused setting leaves the save folder as it was.
std::optional<std::string> checkServiceSettingOverrides(const std::vector<std::string>& overrides);
std::optional<std::string> installLocalServices(const std::string& saveDir,
                                                const LocalServiceOptions& options);

// AdsManager, AdControl, StatisticsData with its SessionAnalytics, and AnalyticsManager, each once.
void createServiceObjects();

}  // namespace vx
