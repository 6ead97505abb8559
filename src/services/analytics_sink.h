#pragma once
// Where every report to an outside service lands on this build: one JSON object per line in
// analytics.jsonl in the save folder ({"time":...,"sink":...,"event":...,"values":{...}}). Reports are
// fire-and-forget: a file that cannot be written costs one log line and never a frame of play. The last
// few hundred reports are also kept in memory, which is what tests (and sessions without a file) read.
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/manager.h"

namespace vx {

using AnalyticsValues = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsRecord {
    std::string time;  // local date-time of the session's clock
    std::string sink;  // which outside service it was for ("attribution", "native", ...)
    std::string event;
    AnalyticsValues values;
};

class AnalyticsSink : public Manager {
public:
    static AnalyticsSink& Instance();

    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr size_t kRecentRecords = 500;

    // Appends to `path` from now on (opened once, in append mode). False, logged, when it cannot be
    // opened: reports then stay in memory only.
    bool open(const std::string& path);
    bool hasFile() const { return file_ != nullptr; }

    void report(std::string_view sink, std::string_view event, AnalyticsValues values = {});

    const std::deque<AnalyticsRecord>& recent() const { return recent_; }
    // The recent reports of one sink (and one event, when given), oldest first.
    std::vector<AnalyticsRecord> of(std::string_view sink, std::string_view event = {}) const;

    static std::string jsonLine(const AnalyticsRecord& r);
    // A JSON string literal, quotes included; bytes that are not UTF-8 become U+FFFD.
    static std::string jsonString(std::string_view text);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string path_;
    bool failureLogged_ = false;
    std::deque<AnalyticsRecord> recent_;
};

}  // namespace vx
