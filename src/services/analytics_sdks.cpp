#include "services/analytics_sdks.h"

#include <fmt/format.h>

#include "core/game_session.h"
#include "services/analytics_sink.h"
#include "services/service_settings.h"

namespace vx {

namespace {

// The list is taken by value and moved on, so a temporary one reaches the sink without a copy of
// the vector.
void report(std::string_view sink, std::string_view event, AnalyticsValues values = {}) {
    AnalyticsSink::Instance().report(sink, event, std::move(values));
}

// A key is never written to the report, only whether it has the shape the service expects.
std::string shapeText(bool ok) { return ok ? "ok" : "malformed"; }

}  // namespace

void LocalAttribution::GetInstance(std::string_view apiKey) {
    // A malformed key is recorded, not refused: the call has no result and later calls work as
    // before.
    report(kAttributionSink, "get_instance", {{"api_key", shapeText(isAttributionApiKey(apiKey))}});
}

void LocalAttribution::OptIn(const std::vector<std::string>& deviceParameters) {
    std::string list;
    // The comma goes in front of an entry once the list has text: "a" and "b" give "a,b", and no
    // parameters give an empty string.
    for (const auto& p : deviceParameters) list += (list.empty() ? "" : ",") + p;
    report(kAttributionSink, "opt_in", {{"parameters", list}});
}

void LocalAttribution::Connect() { report(kAttributionSink, "connect"); }

void LocalAttribution::SendEvent(std::string_view name) { report(kAttributionSink, name); }

void LocalInstallTracking::Init(std::string_view devKey, std::string_view appId) {
    report(kInstallTrackingSink, "init",
           {{"dev_key", shapeText(isInstallTrackingDevKey(devKey))},
            {"app_id", shapeText(isInstallTrackingAppId(appId))}});
}

void LocalInstallTracking::Start() { report(kInstallTrackingSink, "start"); }

void LocalInstallTracking::TrackEvent(std::string_view name,
                                      const std::map<std::string, std::string>& values) {
    // A std::map iterates in key order, so the values are recorded sorted by name, whatever order
    // the caller added them in.
    report(kInstallTrackingSink, name, AnalyticsValues(values.begin(), values.end()));
}

void LocalEventAnalytics::Start(std::string_view appKey, std::string_view channel) {
    // Goes straight to report() and not through send(), so starting writes no log line even with
    // logging on.
    report(kEventAnalyticsSink, "start",
           {{"app_key", shapeText(isEventAnalyticsAppKey(appKey))}, {"channel", std::string(channel)}});
}

void LocalEventAnalytics::send(std::string_view event,
                               std::vector<std::pair<std::string, std::string>> values) {
    // The log line has the event name alone; the values go only to the sink.
    if (log_) Debugger::Log(fmt::format("event analytics: {}", event));
    report(kEventAnalyticsSink, event, std::move(values));
}

void LocalEventAnalytics::Event(std::string_view name) { send(name, {}); }

void LocalEventAnalytics::Event(std::string_view name, std::string_view value) {
    send(name, {{"value", std::string(value)}});
}

void LocalEventAnalytics::LevelFinished(int level) {
    send("level_finished", {{"level", std::to_string(level)}});
}

void LocalEventAnalytics::LevelFailed(int level) { send("level_failed", {{"level", std::to_string(level)}}); }

void LocalEventAnalytics::Pay(double amount, int source, int coins) {
    // The g format keeps six significant digits and drops trailing zeros. A float price of 4.99
    // arrives as a double slightly below it and is still written "4.99"; 2.50 becomes "2.5", and
    // 1234567 becomes "1.23457e+06".
    send("pay", {{"amount", fmt::format("{:g}", amount)},
                 {"source", std::to_string(source)},
                 {"coins", std::to_string(coins)}});
}

void LocalGameAnalytics::StartSession(std::string_view appId, std::string_view channel) {
    report(kGameAnalyticsSink, "session_start",
           {{"app_id", shapeText(isGameAnalyticsAppId(appId))}, {"channel", std::string(channel)}});
}

void LocalGameAnalytics::EndSession() { report(kGameAnalyticsSink, "session_end"); }

void LocalGameAnalytics::SetAccount(std::string_view id, GameAccountType type, int level) {
    // The account type is written as its number, so Registered is "1"; renumbering the enum would
    // change what the records mean.
    report(kGameAnalyticsSink, "account",
           {{"id", std::string(id)},
            {"type", std::to_string(static_cast<int>(type))},
            {"level", std::to_string(level)}});
}

void LocalGameAnalytics::AdEvent(std::string_view name, std::string_view param) {
    // The label goes into the values while the event name stays "ad_event", so one query on that
    // name finds these reports together.
    report(kGameAnalyticsSink, "ad_event", {{"name", std::string(name)}, {"param", std::string(param)}});
}

}  // namespace vx
