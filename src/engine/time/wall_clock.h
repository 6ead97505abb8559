#pragma once
// Local wall-clock time. The game stores every date and time as local civil text "YYYY-MM-DDTHH:MM:SS"
// (no "," or ";", so it sits safely inside the game's list formats). Internally a moment is the number of
// seconds since 1970-01-01T00:00:00 of the local calendar ("civil seconds"), which makes differences of
// stored texts plain subtraction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class WallClock {
public:
    virtual ~WallClock() = default;
    // Local civil seconds, with fractions.
    virtual double now() const = 0;
};

// The real clock of the machine, in its local time zone.
class SystemClock final : public WallClock {
public:
    double now() const override;
};

// A clock that only moves when told: tests, and headless runs where game time outruns real time.
class ManualClock final : public WallClock {
public:
    explicit ManualClock(double start = 0) : t_(start) {}
    double now() const override { return t_; }
    void set(double t) { t_ = t; }
    void advance(double seconds) { t_ += seconds; }

private:
    double t_;
};

// "2026-12-22T20:37:04" for the whole second at or below `civilSeconds`.
std::string formatDateTime(double civilSeconds);
// The inverse of formatDateTime; nothing for any other text (wrong shape, month 13, Feb 30 ...).
std::optional<double> parseDateTime(std::string_view text);
// Civil seconds of a calendar date and time (no validation).
int64_t civilFromFields(int year, int month, int day, int hour, int minute, int second);

}  // namespace eng
