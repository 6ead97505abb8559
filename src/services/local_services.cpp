#include "services/local_services.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/game_session.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/analytics_sink.h"
#include "services/service_platform.h"
#include "services/session_analytics.h"
#include "services/statistics.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

ServiceSettings loadSettings(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // First run on this save: fresh local values, kept so that later runs use the same.
        ServiceSettings s = ServiceSettings::generated(std::random_device{}());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // After a failed open the stream is already in a failed state, so this writes nothing and
        // the test below reports it.
        out << s.toText();
        if (!out)
            Debugger::LogError("services: cannot write " + file.string() + "; using fresh settings this run");
        return s;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The file is laid over plain defaults, not generated values: a key the file leaves out stays
    // empty.
    ServiceSettings s;
    std::vector<std::string> problems;
    s.parse(text.str(), &problems);
    for (const auto& p : problems) Debugger::LogError(file.string() + ": " + p);
    return s;
}

}  // namespace

namespace {

std::optional<std::string> applyOverrides(ServiceSettings& settings,
                                          const std::vector<std::string>& overrides) {
    for (const std::string& o : overrides) {
        const size_t eq = o.find('=');
        if (eq == std::string::npos) return "a service setting needs name=value, not \"" + o + "\"";
        if (!settings.set(o.substr(0, eq), o.substr(eq + 1)))
            return "no service setting is named \"" + o.substr(0, eq) + "\"";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> checkServiceSettingOverrides(const std::vector<std::string>& overrides) {
    ServiceSettings settings;
    return applyOverrides(settings, overrides);
}

std::optional<std::string> installLocalServices(const std::string& saveDir,
                                                const LocalServiceOptions& options) {
    const fs::path dir(saveDir.empty() ? "." : saveDir);
    ServiceSettings settings = loadSettings(dir / ServiceSettings::kFileName);
    if (auto err = applyOverrides(settings, options.settingOverrides)) return err;
    ServicePlatform& p = ServicePlatform::Instance();
    p.settings = std::move(settings);
    p.adCheckPanel = options.adCheckPanel;
    p.setMediation(std::make_unique<LocalAdNetwork>(options.ads));
    AnalyticsSink::Instance().open((dir / AnalyticsSink::kFileName).string());
    return std::nullopt;
}

void createServiceObjects() {
    AdsManager::Instance();
    AdControl::Instance();
    AnalyticsManager::instance();
    StatisticsData& stats = StatisticsData::Instance();
    // A link that is already set is kept.
    if (!stats.sessionAnalytics) stats.sessionAnalytics = &SessionAnalytics::Instance();
}

}  // namespace vx
