#include "engine/time/wall_clock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/text/number_text.h"

namespace eng {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, so a leap day is its last day and shifts no month after
    // it. January and February therefore belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe in 0..399: year -1 gives era -1 and yoe
    // 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March as 0, and the -3 relies on unsigned wrap-around. For 1970-01-01, y
    // is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is 719468, so the
    // result is day 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: it finds the 400-year era, the year in it, then the month and day,
// again with years that start in March.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp is 0 for March up to 11 for February; 10 and 11 become January and February, which the
    // last line moves into the next calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    // The month must be 1 to 12, as it indexes the table directly.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

}  // namespace

int64_t civilFromFields(int year, int month, int day, int hour, int minute, int second) {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

double SystemClock::now() const {
    using namespace std::chrono;
    const auto tp = system_clock::now();
    const std::time_t t = system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    // The standard lets to_time_t round up; the fraction is then negative and counts as 0 below.
    const double frac = duration<double>(tp.time_since_epoch()).count() - static_cast<double>(t);
    return static_cast<double>(civilFromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                               local.tm_hour, local.tm_min, local.tm_sec)) +
           (frac > 0 ? frac : 0) + offset_;
}

namespace {

// Seconds within a century either way: enough for any trial, and far from where doubles lose seconds.
std::optional<double> shiftSeconds(std::string_view t) {
    const std::optional<double> v = parseDouble(t);
    constexpr double kCentury = 100.0 * 366 * 86400;
    if (!v || !(std::fabs(*v) <= kCentury)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<ClockShift> parseClockShift(const char* offset, const char* jump, std::string* error) {
    ClockShift out;
    auto fail = [&](std::string why) -> std::optional<ClockShift> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (offset) {
        const auto v = shiftSeconds(offset);
        if (!v) return fail(std::string("VX_CLOCK_OFFSET needs a number of seconds, not \"") + offset + "\"");
        out.offset = *v;
    }
    if (jump) {
        const std::string_view t(jump);
        const size_t colon = t.find(':');
        // Without a colon both halves are empty and the text is refused. "60:-3600" gives jumpAt
        // 60 and jumpBy -3600: only the second number may be negative.
        const auto at = colon == std::string_view::npos ? std::nullopt : shiftSeconds(t.substr(0, colon));
        const auto by = colon == std::string_view::npos ? std::nullopt : shiftSeconds(t.substr(colon + 1));
        if (!at || *at < 0 || !by)
            return fail(
                std::string("VX_CLOCK_JUMP needs AT:SECONDS (AT seconds into the run, 0 or more), not \"") +
                jump + "\"");
        out.jumpAt = *at;
        out.jumpBy = *by;
    }
    return out;
}

std::string formatDateTime(double civilSeconds) {
    if (!std::isfinite(civilSeconds)) civilSeconds = 0;
    const auto s = static_cast<int64_t>(std::floor(civilSeconds));
    // Rounds down, so rem stays in 0..86399 before 1970 as well: -1 second gives day -1 and rem
    // 86399, which prints as 1969-12-31T23:59:59.
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    int64_t rem = s - days * 86400;
    int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d", static_cast<long long>(y), m, d,
                  static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
    return buf;
}

std::optional<double> parseDateTime(std::string_view t) {
    // Exactly YYYY-MM-DDTHH:MM:SS.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    auto num = [&](size_t at, size_t len, int& out) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            v = v * 10 + (t[i] - '0');
        }
        out = v;
        return true;
    };
    int y, mo, d, h, mi, s;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) ||
        !num(17, 2, s))
        return std::nullopt;
    // The month is tested before daysInMonth uses it. The fields hold digits only, so none can be
    // negative.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return static_cast<double>(civilFromFields(y, mo, d, h, mi, s));
}

}  // namespace eng
