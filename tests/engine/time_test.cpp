// Frame time and fixed steps, the session's random source, and the stored date-time text.
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/time/random.h"
#include "engine/time/wall_clock.h"

namespace eng {
namespace {

// Feeds the time code chosen numbers and checks the results, so most outcomes do not depend on the
// speed of the machine; only the SystemClock checks at the end read real time, and they allow a
// few seconds. A Time is driven by beginFrame, and its step count and deltas are then read for
// that frame, with unspent time carried into the next. The random tests run generators side by
// side, and the date tests go from text to seconds and back. Each test builds its own objects.
TEST(TimeTest, FixedStepsPerFrameWithTheirCaps) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        std::vector<int> steps;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // A step is 0.02 s. In "a remainder carries over", 0.05 gives two steps and leaves 0.01, which
    // the next 0.01 completes, and 0.03 gives one more. In "at most four a frame", 0.1 owes five
    // steps: four run, and the fifth joins the next frame's own to make two. The stall's 0.25 s
    // pays for twelve steps and leaves 0.01.
    const Case cases[] = {
        {"50 Hz frames", {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"100 Hz frames", {0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}},
        {"a remainder carries over", {0.05, 0.01, 0.03}, {2, 1, 1}},
        {"at most four a frame", {0.1, 0.02}, {4, 2}},
        // A long stall owes no more than 0.25 s: four steps a frame pay it off, then the frames are normal.
        {"a stall", {3.0, 0, 0, 0, 0.02}, {4, 4, 4, 0, 1}},
        {"bad frame times count as nothing", {-1, nan, inf, 0.02}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Time t;
        std::vector<int> got;
        for (double dt : c.frames) {
            t.beginFrame(dt);
            got.push_back(t.fixedSteps());
        }
        EXPECT_EQ(got, c.steps) << c.what;
        // A NaN or infinity added once would stay in the total for good.
        EXPECT_TRUE(std::isfinite(t.time())) << c.what;
    }
}

TEST(TimeTest, SixtyFramesASecondGiveFiftyStepsASecond) {
    Time t;
    int steps = 0;
    for (int i = 0; i < 600; ++i) {
        t.beginFrame(1.0 / 60);
        steps += t.fixedSteps();
    }
    // 600 frames of 1/60 s make 10 s, or 500 steps of 0.02. As 1/60 has no exact binary form, the
    // count also shows that rounding does not cost the last step.
    EXPECT_EQ(steps, 500);
    EXPECT_NEAR(t.time(), 10, 1e-9);
}

TEST(TimeTest, TimeScaleSlowsGameTimeAndFixedStepsButNotRealTime) {
    Time t;
    t.setTimeScale(0.05f);  // the battle's slow motion
    for (int i = 0; i < 20; ++i) t.beginFrame(0.02);
    EXPECT_NEAR(t.time(), 0.02, 1e-9);
    EXPECT_NEAR(t.unscaledTime(), 0.4, 1e-9);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.001f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.02f);
    EXPECT_EQ(t.fixedSteps(), 1);  // the twentieth frame completes one step of scaled time

    // At scale 0 even a frame of a whole second owes no step.
    t.setTimeScale(0);
    t.beginFrame(1);
    EXPECT_EQ(t.fixedSteps(), 0);
    EXPECT_EQ(t.deltaTime(), 0);
    // A negative scale is held at 0, so game time cannot run backwards.
    t.setTimeScale(-3);
    EXPECT_EQ(t.timeScale(), 0);
    // Twenty slow frames and the paused one: a frame counts whatever the scale.
    EXPECT_EQ(t.frameCount(), 21u);
}

TEST(RandomTest, RangesKeepTheirEndsAndASeedRepeats) {
    Random r(42), again(42), other(43);
    std::set<int> seen;
    bool differs = false;
    for (int i = 0; i < 2000; ++i) {
        // Whole-number ranges leave out their upper end, so 3 must not come up; the float range
        // below may return its upper end.
        const int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        EXPECT_EQ(again.range(-2, 3), v);
        differs |= other.range(-2, 3) != v;
        const float f = r.range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        // Drawn only to keep the generators in step. Without these two draws, r would be one ahead
        // and the next comparison with again would fail.
        again.range(1.5f, 2.5f);
        other.range(1.5f, 2.5f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_TRUE(differs);
    // An empty or reversed range gives its first argument: range(5, 1) is 5.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 1), 5);
    EXPECT_EQ(r.range(2.f, 2.f), 2.f);
}

TEST(WallClockTest, DateTextRoundTrips) {
    // Covers both sides of 1970, leap days in 2024 and in the century year 2000, and the first and
    // last moments of years 1 and 9999.
    const char* texts[] = {"2026-12-22T20:37:04", "1970-01-01T00:00:00", "1969-12-31T23:59:59",
                           "2024-02-29T12:00:00", "2000-02-29T00:00:00", "2023-12-31T23:59:59",
                           "0001-01-01T00:00:00", "9999-12-31T23:59:59"};
    for (const char* text : texts) {
        const auto s = parseDateTime(text);
        ASSERT_TRUE(s) << text;
        EXPECT_EQ(formatDateTime(*s), text);
    }
    EXPECT_EQ(parseDateTime("1970-01-02T00:00:01"), 86401.0);
    // 2024 has a 29 February between these dates, so they lie two days apart; in 2023 it is one.
    EXPECT_EQ(*parseDateTime("2024-03-01T00:00:00") - *parseDateTime("2024-02-28T00:00:00"), 2 * 86400.0);
    EXPECT_EQ(*parseDateTime("2023-03-01T00:00:00") - *parseDateTime("2023-02-28T00:00:00"), 86400.0);
    // Fractions go down to the whole second, before the epoch too.
    EXPECT_EQ(formatDateTime(86400.999), "1970-01-02T00:00:00");
    // Rounds down, not toward zero: -0.5 becomes -1, the last second of 1969. Cutting off the
    // fraction would give 1970-01-01T00:00:00.
    EXPECT_EQ(formatDateTime(-0.5), "1969-12-31T23:59:59");
    EXPECT_EQ(formatDateTime(std::numeric_limits<double>::quiet_NaN()), "1970-01-01T00:00:00");
    ManualClock clock(*parseDateTime("2026-12-22T23:59:30"));
    clock.advance(45);
    EXPECT_EQ(formatDateTime(clock.now()), "2026-12-23T00:00:15");
}

TEST(WallClockTest, DateTextRejectsAnythingElse) {
    // Several of these have the right length of 19 characters, such as "2026-1-22T20:37:041", so
    // checking the length alone would let them through.
    const char* bad[] = {
        "",
        "2026-13-01T00:00:00",  // month 13
        "2026-00-10T00:00:00",  // month 0
        "2026-04-31T00:00:00",  // April has 30 days
        "2026-01-00T00:00:00",  // day 0
        "2023-02-29T00:00:00",  // not a leap year
        "1900-02-29T00:00:00",  // centuries are not, unless divisible by 400
        "2026-12-22T24:00:00",
        "2026-12-22T20:60:00",
        "2026-12-22T20:37:60",
        "2026-12-22 20:37:04",  // wrong separators
        "2026/12/22T20:37:04",
        "2026-12-22t20:37:04",
        "2026-12-22T20.37.04",
        "2026-12-22T20:37:04Z",  // trailing text
        "2026-12-22T20:37:04 ",
        " 2026-12-22T20:37:04",
        "2026-12-22T20:37:4",  // short field
        "2026-1-22T20:37:041",
        "+026-12-22T20:37:04",  // signs are not digits
        "2026-12-22T-0:37:04",
        "2026-12-22T20:37",
        "2026-12-22",
    };
    for (const char* text : bad) EXPECT_FALSE(parseDateTime(text)) << '"' << text << '"';
}

TEST(WallClockTest, TheTrialMovesReadFromTheirTextsOrAreRefused) {
    constexpr double kYear = 365.0 * 86400;
    struct Case {
        // A null means the setting is absent, which is fine; an empty text means it was given and
        // is refused.
        const char* offset;
        const char* jump;
        bool ok;
        // A jumpAt of -1 stands for no jump. It cannot be mistaken for a real one, because a
        // negative moment is refused ("-5:60") while 0 is allowed. In refused rows these three
        // numbers are not looked at.
        double offsetIs, jumpAt, jumpBy;
    };
    // A jump reads as "when:how far" in seconds: "100:31536000" moves the clock a year ahead at
    // 100. The distance may be negative or have a fraction; the offset may be negative too.
    const Case cases[] = {
        {nullptr, nullptr, true, 0, -1, 0},
        {"31536000", nullptr, true, kYear, -1, 0},
        {"-31536000", "100:31536000", true, -kYear, 100, kYear},
        {nullptr, "0:-86400.5", true, 0, 0, -86400.5},
        {"", nullptr, false, 0, 0, 0},
        {"1y", nullptr, false, 0, 0, 0},
        {"1e300", nullptr, false, 0, 0, 0},  // past a century: a typing slip, not a trial
        {"nan", nullptr, false, 0, 0, 0},
        {nullptr, "100", false, 0, 0, 0},
        {nullptr, "-5:60", false, 0, 0, 0},
        {nullptr, "5:", false, 0, 0, 0},
        {nullptr, "5:60:7", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offset ? c.offset : "-") + " / " + (c.jump ? c.jump : "-"));
        std::string error;
        const auto got = parseClockShift(c.offset, c.jump, &error);
        ASSERT_EQ(got.has_value(), c.ok) << error;
        if (!c.ok) {
            // The error must name the setting at fault. No refused row gives both, so the one
            // present is the one to look for.
            EXPECT_NE(error.find(c.jump ? "VX_CLOCK_JUMP" : "VX_CLOCK_OFFSET"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(got->offset, c.offsetIs);
        EXPECT_EQ(got->jumpAt.value_or(-1), c.jumpAt);
        EXPECT_EQ(got->jumpBy, c.jumpBy);
    }
    // Both clocks move by a shift: the machine's keeps its offset, the manual one its time.
    SystemClock behind(-kYear);
    // The two clocks are read one after the other, hence the tolerance of 5 seconds.
    EXPECT_NEAR(SystemClock().now() - behind.now(), kYear, 5);
    // A shift adds to the offset already there: -kYear + kYear brings the clock back to the
    // machine's time.
    behind.shift(kYear);
    EXPECT_NEAR(SystemClock().now() - behind.now(), 0, 5);
    ManualClock manual(1000);
    manual.shift(-kYear);
    EXPECT_EQ(manual.now(), 1000 - kYear);
}

}  // namespace
}  // namespace eng
