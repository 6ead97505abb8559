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
    // Moves the clock by `seconds` (back when negative), as a player setting the phone's clock does.
    virtual void shift(double seconds) = 0;
};

// The real clock of the machine, in its local time zone, moved by whatever shift it was given.
class SystemClock final : public WallClock {
public:
    explicit SystemClock(double offset = 0) : offset_(offset) {}
    double now() const override;
    void shift(double seconds) override { offset_ += seconds; }

private:
    double offset_;
};

// A clock that only moves when told: tests, and headless runs where game time outruns real time.
class ManualClock final : public WallClock {
public:
    explicit ManualClock(double start = 0) : t_(start) {}
    double now() const override { return t_; }
    void set(double t) { t_ = t; }
    void advance(double seconds) { t_ += seconds; }
    void shift(double seconds) override { t_ += seconds; }

private:
    double t_;
};

// The developer's moves of the wall clock for the clock trials, read from the environment at start-up:
// VX_CLOCK_OFFSET=SECONDS starts the clock that far from the machine's (negative: back), and
// VX_CLOCK_JUMP=AT:SECONDS moves it by SECONDS once AT seconds of the run have passed. A real player
// gets none of this; the game is only ever told the time.
struct ClockShift {
    double offset = 0;
    std::optional<double> jumpAt;  // seconds of the run
    double jumpBy = 0;
};
// Parses the two texts (either may be null: not set). Nothing, with `error` saying which and why, for a
// text that is not a number of seconds within a century, or a jump not of the form AT:SECONDS.
std::optional<ClockShift> parseClockShift(const char* offset, const char* jump, std::string* error);

// "2026-12-22T20:37:04" for the whole second at or below `civilSeconds`.
std::string formatDateTime(double civilSeconds);
// The inverse of formatDateTime; nothing for any other text (wrong shape, month 13, Feb 30 ...).
std::optional<double> parseDateTime(std::string_view text);
// Civil seconds of a calendar date and time (no validation).
int64_t civilFromFields(int year, int month, int day, int hour, int minute, int second);

}  // namespace eng
