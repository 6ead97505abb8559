#include <gtest/gtest.h>

#include "core/game_session.h"
#include "core/timer_mgr.h"

namespace vx {
namespace {

class TimerTest : public ::testing::Test {
protected:
    std::unique_ptr<GameSession> s = GameSession::forTests();
    TimerMgr& t() { return TimerMgr::Instance(); }
    double now() { return s->clock().now(); }
};

TEST_F(TimerTest, CountdownEndsOnceAndStaysUntilRemoved) {
    t().LoadTimersData();
    int calls = 0;
    t().AddTimerItem("freeLevelUp", 30, [&] { ++calls; });
    s->advance(29.5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t().GetTimerState("freeLevelUp"));
    s->advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t().GetTimerState("freeLevelUp"));
    s->advance(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t().JudgeStateOfTimer("freeLevelUp"));
    t().RemoveTimerItem("freeLevelUp");
    EXPECT_FALSE(t().JudgeStateOfTimer("freeLevelUp"));
}

TEST_F(TimerTest, AddingAnExistingNameIsIgnored) {
    t().LoadTimersData();
    int first = 0, second = 0;
    t().AddTimerItem("x", 1, [&] { ++first; });
    t().AddTimerItem("x", 100, [&] { ++second; });
    s->advance(1.2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(TimerTest, RemainingTimeText) {
    t().LoadTimersData();
    t().AddTimerItem("a", 126, nullptr);
    s->advance(0.3);
    EXPECT_EQ(t().GetCruTimerData("a"), "02:05");
    t().AddTimerItem("b", 150 * 60, nullptr);
    EXPECT_EQ(t().GetCruTimerData("b"), "150:00");
}

TEST_F(TimerTest, UnknownNameLogsAndAnswersEmpty) {
    t().LoadTimersData();
    s->recentLog.clear();
    EXPECT_EQ(t().GetCruTimerData("nope"), "");
    EXPECT_EQ(t().GetCurTimerSeconds("nope"), 0.f);
    EXPECT_FALSE(t().GetTimerState("nope"));
    EXPECT_EQ(s->recentLog.size(), 3u);
    EXPECT_NE(s->recentLog.back().find("this key is not in the dictionary"), std::string::npos);
}

// Garbage among the countdowns costs only the garbage: a due wheel spin stays due, and each piece that is
// no countdown is named in the log.
TEST_F(TimerTest, GarbageInTheSavedCountdownsKeepsTheReadableOnes) {
    const std::string due = "turnTableStr," + eng::formatDateTime(now() - 5) + ",180;";
    const std::string running = "airDropBoxStr," + eng::formatDateTime(now() + 40) + ",60;";
    const char* garbage[] = {"\x01\x02zz;", "free Level,soon,30;", "junk;;", "shopFreeBuy;"};
    for (const char* g : garbage) {
        SCOPED_TRACE(g);
        s->recentLog.clear();
        s->prefs().setString("Key_TimersData", std::string(g) + due + running);
        t().LoadTimersData();
        ASSERT_TRUE(t().JudgeStateOfTimer("turnTableStr"));
        s->advance(0.1);
        EXPECT_TRUE(t().GetTimerState("turnTableStr"));
        ASSERT_TRUE(t().JudgeStateOfTimer("airDropBoxStr"));
        EXPECT_NEAR(t().GetCurTimerSeconds("airDropBoxStr"), 40, 2);
        EXPECT_FALSE(t().JudgeStateOfTimer("freeLevelUp"));
        bool named = false;
        for (const auto& line : s->recentLog)
            named = named || line.find("is not a countdown") != std::string::npos;
        EXPECT_TRUE(named);
    }
}

TEST_F(TimerTest, SavedFormHoldsNameAndEndTime) {
    t().LoadTimersData();
    t().AddTimerItem("airDropBoxStr", 60, nullptr);
    const std::string saved = s->prefs().getString("Key_TimersData");
    EXPECT_EQ(saved, "airDropBoxStr," + eng::formatDateTime(now() + 60) + ",60;");
    const uint64_t writesBefore = s->prefs().writeCount();
    t().RemoveTimerItem("absent");  // still rewrites the key, with the same content
    EXPECT_EQ(s->prefs().writeCount(), writesBefore + 1);
    EXPECT_EQ(s->prefs().getString("Key_TimersData"), saved);
    // Removing the one held timer writes an empty list.
    t().RemoveTimerItem("airDropBoxStr");
    EXPECT_EQ(s->prefs().writeCount(), writesBefore + 2);
    EXPECT_EQ(s->prefs().getString("Key_TimersData"), "");
}

TEST_F(TimerTest, RestoreContinuesFromTheWallClock) {
    const std::string end = eng::formatDateTime(now() + 50);
    const std::string past = eng::formatDateTime(now() - 500);
    s->prefs().setString("Key_TimersData", "turnTableStr," + end + ";broken;airDropBoxStr," + past + ";");
    t().LoadTimersData();
    EXPECT_NEAR(t().GetCurTimerSeconds("turnTableStr"), 50, 1);
    EXPECT_FALSE(t().JudgeStateOfTimer("broken"));
    // Its end passed while the game was closed: it ends on the first frame, and a re-attached
    // reaction runs at once.
    s->advance(1.0 / 60);
    EXPECT_TRUE(t().GetTimerState("airDropBoxStr"));
    int calls = 0;
    t().ReRigisterEvent("airDropBoxStr", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, ClockSetBackNeverStretchesACountdownPastItsLength) {
    // Saved with a 60-second length, then the clock went back a day: the end time looks a day away.
    s->prefs().setString("Key_TimersData",
                         "airDropBoxStr," + eng::formatDateTime(now() + 86400 + 30) + ",60;");
    t().LoadTimersData();
    EXPECT_LE(t().GetCurTimerSeconds("airDropBoxStr"), 60.f);
}

TEST_F(TimerTest, ACountdownThatRanOutBehindASetBackClockStaysOverAtTheNextStart) {
    // Saved a minute long, then the clock went back a year: the first start caps it to its minute ...
    const double year = 365.0 * 86400;
    s->prefs().setString("Key_TimersData",
                         "airDropBoxStr," + eng::formatDateTime(now() + year + 30) + ",60;");
    t().LoadTimersData();
    s->advance(61);
    ASSERT_TRUE(t().GetTimerState("airDropBoxStr"));
    // ... and once that minute has run out, the next start finds it over, not a whole minute again.
    t().LoadTimersData();
    s->advance(1.0 / 60);
    EXPECT_TRUE(t().GetTimerState("airDropBoxStr"));
    EXPECT_LE(eng::parseDateTime(s->prefs().getString("Key_TimersData").substr(14, 19)).value_or(1e18),
              now());
}

TEST_F(TimerTest, UnreadableEndTimeDropsOnlyThatCountdown) {
    s->prefs().setString("Key_TimersData", "a,yesterday;b," + eng::formatDateTime(now() + 10) + ";");
    s->recentLog.clear();
    t().LoadTimersData();
    EXPECT_FALSE(t().JudgeStateOfTimer("a"));
    EXPECT_TRUE(t().JudgeStateOfTimer("b"));
    EXPECT_EQ(s->recentLog.size(), 1u);
}

}  // namespace
}  // namespace vx
