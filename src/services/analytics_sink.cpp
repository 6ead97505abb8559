#include "services/analytics_sink.h"

#include <cstdint>

#include "core/game_session.h"
#include "engine/time/wall_clock.h"

namespace vx {

AnalyticsSink& AnalyticsSink::Instance() { return GameSession::current().manager<AnalyticsSink>(); }

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when the bytes there are not one.
size_t utf8Length(std::string_view text, size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (b < 0x80) return 1;
    // The top bits of the first byte give the length, the rest are the first bits of the code
    // point. A continuation byte (10xxxxxx) in first place matches no case and gives 0.
    if ((b & 0xE0) == 0xC0)
        n = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
        n = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
        n = 4, cp = b & 0x07;
    else
        return 0;
    // Must come before the loop, which would otherwise read past the end for a sequence that is
    // cut off.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 is 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // The smallest value allowed is looked up by length: C0 AF decodes to 0x2F, below the 0x80
    // that two bytes need, so it is refused.
    if (cp < kMin[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

}  // namespace

std::string AnalyticsSink::jsonString(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const size_t n = utf8Length(text, i);
        if (n == 0) {
            out += "\\ufffd";
            // Only one byte is skipped, so good text after a broken sequence survives: C3 followed
            // by "a" gives one replacement and then "a".
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string AnalyticsSink::jsonLine(const AnalyticsRecord& r) {
    std::string line = "{\"time\":" + jsonString(r.time) + ",\"sink\":" + jsonString(r.sink) +
                       ",\"event\":" + jsonString(r.event) + ",\"values\":{";
    for (size_t i = 0; i < r.values.size(); ++i) {
        if (i) line += ',';
        line += jsonString(r.values[i].first) + ":" + jsonString(r.values[i].second);
    }
    line += "}}";
    return line;
}

bool AnalyticsSink::open(const std::string& path) {
    // The new file is opened before the old one is closed, but the old one is closed even if that
    // fails, leaving no file.
    file_.reset(std::fopen(path.c_str(), "a"));
    path_ = path;
    failureLogged_ = false;
    if (!file_) {
        Debugger::LogError("analytics: cannot open " + path + "; reports stay in memory");
        return false;
    }
    return true;
}

void AnalyticsSink::report(std::string_view sink, std::string_view event, AnalyticsValues values) {
    AnalyticsRecord r{eng::formatDateTime(GameSession::current().clock().now()), std::string(sink),
                      std::string(event), std::move(values)};
    if (file_) {
        const std::string line = jsonLine(r) + "\n";
        // Flushed per line: a crash loses at most the report being written.
        const bool ok = std::fwrite(line.data(), 1, line.size(), file_.get()) == line.size() &&
                        std::fflush(file_.get()) == 0;
        // One error per open(), however many writes fail. The file stays open and later reports
        // still try it.
        if (!ok && !failureLogged_) {
            failureLogged_ = true;
            Debugger::LogError("analytics: cannot write to " + path_ + "; later reports may be lost");
        }
    }
    // The record is moved away here, so the line has to be built before this point.
    recent_.push_back(std::move(r));
    // Each call adds one record, so removing one is enough to hold the limit: the 501st pushes out
    // the first.
    if (recent_.size() > kRecentRecords) recent_.pop_front();
}

// Returns copies, which stay valid when later reports push the originals out of the queue. An
// empty event name matches every event of the sink.
std::vector<AnalyticsRecord> AnalyticsSink::of(std::string_view sink, std::string_view event) const {
    std::vector<AnalyticsRecord> out;
    for (const auto& r : recent_)
        if (r.sink == sink && (event.empty() || r.event == event)) out.push_back(r);
    return out;
}

}  // namespace vx
