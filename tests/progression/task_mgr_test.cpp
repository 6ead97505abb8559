#include "progression/task_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/config/game_tables.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/time/wall_clock.h"
#include "support/commits.h"
#include "support/reopen.h"

namespace vx {
namespace {

double at(int y, int m, int d, int h = 12) {
    return static_cast<double>(eng::civilFromFields(y, m, d, h, 0, 0));
}

// Two daily tasks and three achievements: grades 3, 2, 2, 1, 1.
std::unique_ptr<GameTables> taskTables() {
    TableData data;
    data.path = "tasks.csv";
    data.headerLine = 1;
    for (auto c : TaskInfo::kColumns) data.header.emplace_back(c);
    // The last two columns pair up by grade: task 1 needs counts of 1, 3 and 5 and pays 10, 20 and
    // 30. The column before them is the plane level that tasks 3 to 5 count, 5 or 6 here, and 0
    // for the daily tasks.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "Videos", "1", "", "0", "1,3,5", "10,20,30"}, {"2", "Merges", "2", "", "0", "2,4", "5,10"},
        {"3", "Level 5", "3", "", "5", "1,2", "1,2"},       {"4", "More level 5", "3", "", "5", "3", "7"},
        {"5", "Level 6", "3", "", "6", "1", "1"},
    };
    int line = 2;
    for (const auto& r : rows) data.rows.push_back({line++, r});
    auto tables = std::make_unique<GameTables>();
    EXPECT_FALSE(tables->tasks.resetData(data));
    return tables;
}

class TaskMgrTest : public ::testing::Test {
protected:
    TaskMgrTest() { prepare(); }

    void prepare() {
        s->setTables(taskTables());
        s->manualClock()->set(at(2026, 12, 22));
    }
    // The same device started again at `when`.
    void restartAt(double when) {
        test::reopen(s);
        prepare();
        s->manualClock()->set(when);
        TaskMgr::Instance().LoadTaskData();
    }
    std::string stored(std::string_view key) { return s->prefs().getString(key); }
    size_t errorLines() const {
        size_t n = 0;
        for (const auto& line : s->recentLog)
            if (line.rfind("error: ", 0) == 0) ++n;
        return n;
    }
    void claimAllOfTask1() {
        TaskMgr& t = TaskMgr::Instance();
        for (int i = 0; i < 5; ++i) t.UpdateTaskDegreeData_Day(1);
        for (int g = 0; g < 3; ++g) t.UpdateTaskStatueData(1, g);
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(TaskMgrTest, FreshDeviceHasZeroCountersAndNothingClaimed) {
    TaskMgr& t = TaskMgr::Instance();
    t.LoadTaskData();
    EXPECT_EQ(t.DayTaskDegreeList(), (std::vector<int>{0, 0, 0, 0, 0}));
    const auto& flags = t.dayTaskStatueList();
    ASSERT_EQ(flags.size(), 5u);
    EXPECT_EQ(flags[0], (std::vector<bool>{false, false, false}));
    EXPECT_EQ(flags[3], (std::vector<bool>{false}));
    EXPECT_EQ(stored(TaskMgr::Key_Corvane_TimerRecord), "2026-12-22T12:00:00");
    EXPECT_EQ(errorLines(), 0u);
    for (int id = 1; id <= 5; ++id) EXPECT_FALSE(t.hasAwardWaiting(id)) << id;
}

TEST_F(TaskMgrTest, GradesAreClaimedInOrderUpToTheLast) {
    TaskMgr& t = TaskMgr::Instance();
    t.LoadTaskData();
    // Four counts meet the thresholds 1 and 3 but not 5, so two grades can be claimed and the
    // third stays open.
    for (int i = 0; i < 4; ++i) t.UpdateTaskDegreeData_Day(1);
    TaskAwardInfo info;
    EXPECT_TRUE(t.ShowTaskNumber(1, info));
    EXPECT_EQ(info.taskGrads, 0);
    EXPECT_EQ(info.taskNumber, 1);
    EXPECT_EQ(info.awardNumber, 10);
    t.UpdateTaskStatueData(1, 0);
    EXPECT_TRUE(t.ShowTaskNumber(1, info));
    EXPECT_EQ(info.taskGrads, 1);
    EXPECT_EQ(info.taskNumber, 3);
    t.UpdateTaskStatueData(1, 1);
    EXPECT_FALSE(t.ShowTaskNumber(1, info));  // 4 of 5
    EXPECT_EQ(info.taskGrads, 2);
    EXPECT_FALSE(t.hasAwardWaiting(1));

    t.UpdateTaskDegreeData_Day(1);
    EXPECT_TRUE(t.hasAwardWaiting(1));
    t.UpdateTaskStatueData(1, 2);
    EXPECT_TRUE(t.IsFinishTask(1));
    EXPECT_TRUE(t.ShowTaskNumber(1, info));  // the last grade stays shown, met
    EXPECT_EQ(info.taskGrads, 2);
    // Shown as met and yet not waiting: ShowTaskNumber reports the threshold, while
    // hasAwardWaiting also wants an unclaimed grade.
    EXPECT_FALSE(t.hasAwardWaiting(1));
}

TEST_F(TaskMgrTest, CountersAndClaimsAreSavedAtOnceAndReadBack) {
    TaskMgr& t = TaskMgr::Instance();
    t.LoadTaskData();
    for (int i = 0; i < 4; ++i) t.UpdateTaskDegreeData_Day(1);
    t.UpdateTaskDegreeData_Day(2);
    t.UpdateTaskStatueData(1, 0);
    t.UpdateTaskStatueData(1, 1);
    t.UpdateTaskDegreeData_Achievement(6);
    t.UpdateTaskStatueData(5, 0);
    // Counters are stored in table order with commas. Flags use commas between the grades of a
    // task and a hyphen between tasks, so the string below opens with task 1, two of three grades
    // claimed, and then task 2 with none.
    EXPECT_EQ(stored(TaskMgr::Key_Corvane_DayTaskDegree), "4,1,0,0,1");
    EXPECT_EQ(stored(TaskMgr::Key_Corvane_DayTaskGetStatue), "1,1,0-0,0-0,0-0-1");

    restartAt(at(2026, 12, 22, 23));
    EXPECT_EQ(TaskMgr::Instance().DayTaskDegreeList(), (std::vector<int>{4, 1, 0, 0, 1}));
    EXPECT_EQ(TaskMgr::Instance().dayTaskStatueList()[0], (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(TaskMgr::Instance().IsFinishTask(5));
}

TEST_F(TaskMgrTest, AchievementsCountOnlyTheirPlaneLevel) {
    TaskMgr& t = TaskMgr::Instance();
    t.LoadTaskData();
    // Tasks 3 and 4 both ask for level 5, so one plane raises two counters; task 5 asks for level
    // 6 and stays at 0.
    t.UpdateTaskDegreeData_Achievement(5);
    EXPECT_EQ(t.DayTaskDegreeList(), (std::vector<int>{0, 0, 1, 1, 0}));
    t.UpdateTaskDegreeData_Achievement(0);  // daily tasks carry level 0 but count no planes
    t.UpdateTaskDegreeData_Achievement(17);
    EXPECT_EQ(t.DayTaskDegreeList(), (std::vector<int>{0, 0, 1, 1, 0}));
}

TEST_F(TaskMgrTest, ANewDayClearsOnlyTheDailyTasks) {
    TaskMgr::Instance().LoadTaskData();
    claimAllOfTask1();
    TaskMgr::Instance().UpdateTaskDegreeData_Day(2);
    TaskMgr::Instance().UpdateTaskDegreeData_Achievement(5);
    TaskMgr::Instance().UpdateTaskStatueData(3, 0);

    // Midnight of the next date is enough. Tasks 1 and 2 fall to zero, task 3 keeps its count and
    // its claimed first grade, and the reset record takes this start's time.
    restartAt(at(2026, 12, 23, 0));
    TaskMgr& t = TaskMgr::Instance();
    EXPECT_EQ(t.DayTaskDegreeList(), (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_FALSE(t.IsFinishTask(1));
    EXPECT_EQ(t.dayTaskStatueList()[0], (std::vector<bool>{false, false, false}));
    EXPECT_EQ(t.dayTaskStatueList()[2], (std::vector<bool>{true, false}));
    EXPECT_EQ(stored(TaskMgr::Key_Corvane_TimerRecord), "2026-12-23T00:00:00");
}

TEST_F(TaskMgrTest, ResetFollowsTheCalendarDateNotTheDayOfTheMonth) {
    TaskMgr::Instance().LoadTaskData();
    claimAllOfTask1();
    restartAt(at(2026, 12, 22, 22));  // the same day, later
    EXPECT_TRUE(TaskMgr::Instance().IsFinishTask(1));
    restartAt(at(2027, 1, 22));  // a month on, the same day of the month
    EXPECT_FALSE(TaskMgr::Instance().IsFinishTask(1));
    EXPECT_EQ(TaskMgr::Instance().DayTaskDegreeList()[0], 0);
}

TEST_F(TaskMgrTest, ClockSetBackNeverResetsTwice) {
    TaskMgr::Instance().LoadTaskData();
    claimAllOfTask1();

    restartAt(at(2026, 12, 20));  // set back two days: not a new day, the record stays
    EXPECT_TRUE(TaskMgr::Instance().IsFinishTask(1));
    // The record has to stay on the 22nd: had this start stored the 20th, the next one on the 22nd
    // would look like a new day and clear the claims again.
    EXPECT_EQ(stored(TaskMgr::Key_Corvane_TimerRecord), "2026-12-22T12:00:00");

    restartAt(at(2026, 12, 22, 18));  // back to the real day: still the day already reset
    EXPECT_TRUE(TaskMgr::Instance().IsFinishTask(1));

    restartAt(at(2026, 12, 23));
    EXPECT_FALSE(TaskMgr::Instance().IsFinishTask(1));
}

// Starts of one device, each at a date-time; whether that start began a new round of the daily tasks
// (their counters and claims wiped). After every start the player plays the day out: five videos and, in
// the claimed cases, every grade taken; so a second round on one date would show as wiped claims.
struct DayStep {
    double when;
    bool newRound;
};
struct DayCase {
    const char* name;
    bool claimed;
    std::vector<DayStep> starts;  // after the first start, on 2026-12-22 at noon
};

// Two conditions have to hold: the date is later than that of the previous start, and it has not
// been played. After a trip to 2027-12-22 and back, 2026-12-22 fails as already played, 23 and 24
// December pass, 2027-12-22 fails as played before, and 2027-12-23 passes. After a step back to
// 2025-12-22 that date is unplayed but earlier, so no round starts; 2025-12-23 passes.
TEST_F(TaskMgrTest, ADailyRoundStartsOncePerDateAndOnlyOnAClockMovingForward) {
    const std::vector<DayCase> cases = {
        {"same day later", true, {{at(2026, 12, 22, 23), false}}},
        {"next day, claimed", true, {{at(2026, 12, 23, 0), true}}},
        {"next day, unclaimed", false, {{at(2026, 12, 23, 0), true}}},
        {"a month on, same day of the month", true, {{at(2027, 1, 22), true}}},
        {"back a day, then the real day again",
         true,
         {{at(2026, 12, 21), false}, {at(2026, 12, 22, 20), false}, {at(2026, 12, 23), true}}},
        {"back a year, then on from there",
         true,
         {{at(2025, 12, 22), false},
          {at(2025, 12, 22, 20), false},
          {at(2025, 12, 23), true},
          {at(2025, 12, 23, 20), false}}},
        {"back a year, then put right the same day",
         true,
         {{at(2025, 12, 22), false}, {at(2026, 12, 22, 20), false}}},
        {"forward a year, then put right: the rounds go on the next day",
         true,
         {{at(2027, 12, 22), true},
          {at(2026, 12, 22, 18), false},
          {at(2026, 12, 23), true},
          {at(2026, 12, 24), true},
          {at(2027, 12, 22, 9), false},
          {at(2027, 12, 23), true}}},
        {"a clock gone wild, far ahead and far back",
         true,
         {{at(9998, 6, 1), true},
          {at(2, 1, 2), false},
          {at(2026, 12, 22, 20), false},
          {at(2026, 12, 23), true}}},
        {"forward a year and back, unclaimed",
         false,
         {{at(2027, 12, 22), true}, {at(2026, 12, 22, 18), false}, {at(2026, 12, 23), true}}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.reset();
        s = GameSession::forTests();
        prepare();
        auto playTheDay = [&] {
            TaskMgr& t = TaskMgr::Instance();
            for (int i = 0; i < 5; ++i) t.UpdateTaskDegreeData_Day(1);
            if (c.claimed)
                for (int g = 0; g < 3; ++g) t.UpdateTaskStatueData(1, g);
            t.UpdateTaskDegreeData_Achievement(6);  // achievements never reset
        };
        TaskMgr::Instance().LoadTaskData();
        playTheDay();
        // playTheDay has already counted one level 6 plane for task 5, and each further day adds
        // one, so this figure grows through new rounds and set-back clocks alike.
        int achievement = 1;
        for (const DayStep& step : c.starts) {
            SCOPED_TRACE(eng::formatDateTime(step.when));
            // Read before the restart: without a new round the counter must come back as it was,
            // whatever the repeated days have added up to.
            const int before = TaskMgr::Instance().DayTaskDegreeList()[0];
            restartAt(step.when);
            TaskMgr& t = TaskMgr::Instance();
            EXPECT_EQ(t.DayTaskDegreeList()[0], step.newRound ? 0 : before);
            EXPECT_EQ(t.IsFinishTask(1), c.claimed && !step.newRound);
            EXPECT_EQ(t.DayTaskDegreeList()[4], achievement);
            EXPECT_EQ(errorLines(), 0u);
            playTheDay();
            ++achievement;
        }
    }
}

TEST_F(TaskMgrTest, DamagedPlayedDatesAreLeftOutWithOneLine) {
    auto& p = s->prefs();
    p.setString(TaskMgr::Key_Corvane_TimerRecord, "2026-12-20T08:00:00");
    // One readable date among a month 13, a word and a run whose end lies before its start. The
    // three bad pieces share one key, so they cost one error line, and the unreadable seen value
    // costs the second.
    p.setString(TaskMgr::Key_Vantorix_DayTaskDays, "2026-12-20,2026-13-01,soon,2026-12-22..2026-12-21");
    p.setString(TaskMgr::Key_Vantorix_DayTaskSeen, "yesterday");
    p.setString(TaskMgr::Key_Corvane_DayTaskDegree, "3,3,3,3,3");
    TaskMgr::Instance().LoadTaskData();
    // The readable date and the last reset stand; today is a new date on a clock gone forward.
    EXPECT_EQ(TaskMgr::Instance().DayTaskDegreeList(), (std::vector<int>{0, 0, 3, 3, 3}));
    EXPECT_EQ(errorLines(), 2u);
    EXPECT_EQ(stored(TaskMgr::Key_Vantorix_DayTaskDays), "2026-12-20,2026-12-22");
    EXPECT_FALSE(s->prefs().hasKey(TaskMgr::Key_Vantorix_DayTaskSeen));
}

TEST_F(TaskMgrTest, PlayedDatesAreKeptAsRunsAndTheOldestForgottenFirst) {
    TaskMgr::Instance().LoadTaskData();
    // Neighbouring dates join into one run written with two dots: the 22nd to the 25th take a
    // single entry.
    for (int d = 23; d <= 25; ++d) restartAt(at(2026, 12, d));
    EXPECT_EQ(stored(TaskMgr::Key_Vantorix_DayTaskDays), "2026-12-22..2026-12-25");
    // Every other day for longer than the runs kept: the oldest runs go, the newest stay.
    double day = at(2027, 1, 1);
    // Steps of two days leave a gap each time, so each start adds a run of its own, five more than
    // the limit allows.
    for (size_t i = 0; i < TaskMgr::kMaxDayRuns + 5; ++i, day += 2 * 86400.0) restartAt(day);
    const std::string days = stored(TaskMgr::Key_Vantorix_DayTaskDays);
    EXPECT_EQ(std::count(days.begin(), days.end(), ',') + 1, static_cast<long>(TaskMgr::kMaxDayRuns));
    EXPECT_EQ(days.find("2026-12-22"), std::string::npos);
    // After the loop, day stands one step past the last start, hence the two days taken off; the
    // first 10 characters of the date-time are its date.
    EXPECT_EQ(days.substr(days.size() - 10), eng::formatDateTime(day - 2 * 86400.0).substr(0, 10));
}

TEST_F(TaskMgrTest, DamagedPiecesReadAsNeutralWithOneLineAndTheSaveKept) {
    auto& p = s->prefs();
    p.setString(TaskMgr::Key_Corvane_TimerRecord, "2026-12-22T08:00:00");  // today: no reset writes
    // Pieces fail one by one: "x" and the negative -7 read as 0, the absent fifth counter reads as
    // 0 too, and the good 3 and 2 keep their places.
    p.setString(TaskMgr::Key_Corvane_DayTaskDegree, "3,x,2,-7");
    p.setString(TaskMgr::Key_Corvane_DayTaskGetStatue, "1,?,1-1");
    const auto writes = p.writeCount();
    TaskMgr& t = TaskMgr::Instance();
    t.LoadTaskData();
    EXPECT_EQ(t.DayTaskDegreeList(), (std::vector<int>{3, 0, 2, 0, 0}));
    EXPECT_EQ(t.dayTaskStatueList()[0], (std::vector<bool>{true, false, true}));
    EXPECT_EQ(t.dayTaskStatueList()[1], (std::vector<bool>{true, false}));  // short group padded
    EXPECT_EQ(t.dayTaskStatueList()[4], (std::vector<bool>{false}));        // missing group padded
    EXPECT_EQ(errorLines(), 2u);                                            // one per damaged key
    EXPECT_EQ(p.writeCount(), writes);
    EXPECT_EQ(stored(TaskMgr::Key_Corvane_DayTaskDegree), "3,x,2,-7");
}

TEST_F(TaskMgrTest, ListsSavedBeforeTasksWereAddedReadWithTheNewTasksAtZero) {
    auto& p = s->prefs();
    p.setString(TaskMgr::Key_Corvane_TimerRecord, "2026-12-22T08:00:00");
    // Three counters and four flag groups for five tasks. Short lists are not damage: the missing
    // tail reads as zero and unclaimed, and no error line is written, unlike for an unreadable
    // piece.
    p.setString(TaskMgr::Key_Corvane_DayTaskDegree, "2,1,4");
    p.setString(TaskMgr::Key_Corvane_DayTaskGetStatue, "1,0,0-0,0-1,1");
    TaskMgr& t = TaskMgr::Instance();
    t.LoadTaskData();
    EXPECT_EQ(t.DayTaskDegreeList(), (std::vector<int>{2, 1, 4, 0, 0}));
    EXPECT_TRUE(t.IsFinishTask(3));
    EXPECT_FALSE(t.IsFinishTask(4));
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(TaskMgrTest, UnreadableResetRecordCountsAsNeverReset) {
    // Without a readable record the daily tasks are cleared, the achievements keep their 3, and a
    // fresh record replaces the text.
    s->prefs().setString(TaskMgr::Key_Corvane_TimerRecord, "22/12/2026 08:00");
    s->prefs().setString(TaskMgr::Key_Corvane_DayTaskDegree, "3,3,3,3,3");
    TaskMgr::Instance().LoadTaskData();
    EXPECT_EQ(TaskMgr::Instance().DayTaskDegreeList(), (std::vector<int>{0, 0, 3, 3, 3}));
    EXPECT_EQ(errorLines(), 1u);
    EXPECT_EQ(stored(TaskMgr::Key_Corvane_TimerRecord), "2026-12-22T12:00:00");
}

TEST_F(TaskMgrTest, UnknownTasksAndGradesChangeNothing) {
    TaskMgr& t = TaskMgr::Instance();
    t.LoadTaskData();
    // Counted after the load, which writes on a first start. Four bad calls follow and give four
    // error lines in all: the unknown ids 99, 0 and 6, and grade 3, one past the last grade of
    // task 1.
    const auto writes = s->prefs().writeCount();
    TaskAwardInfo info;
    EXPECT_FALSE(t.ShowTaskNumber(99, info));
    t.UpdateTaskDegreeData_Day(0);
    t.UpdateTaskStatueData(1, 3);
    t.UpdateTaskStatueData(6, 0);
    EXPECT_EQ(s->prefs().writeCount(), writes);
    EXPECT_EQ(errorLines(), 4u);
}

TEST_F(TaskMgrTest, CounterStopsAtItsLimit) {
    s->prefs().setString(TaskMgr::Key_Corvane_TimerRecord, "2026-12-22T08:00:00");
    // 2147483647 is the largest 32-bit int; one more would overflow, which is undefined for signed
    // types in C++, so the counter has to stay where it is.
    s->prefs().setString(TaskMgr::Key_Corvane_DayTaskDegree, "0,2147483647,0,0,0");
    TaskMgr::Instance().LoadTaskData();
    TaskMgr::Instance().UpdateTaskDegreeData_Day(2);
    EXPECT_EQ(TaskMgr::Instance().DayTaskDegreeList()[1], 2147483647);
}

TEST_F(TaskMgrTest, AClaimMarksTheGradeAndPaysItsGemsInOneSaveOrIsRefused) {
    TaskMgr& t = TaskMgr::Instance();
    t.LoadTaskData();
    for (int i = 0; i < 3; ++i) t.UpdateTaskDegreeData_Day(1);
    t.UpdateTaskDegreeData_Achievement(6);
    struct Case {
        int id;
        Refusal refusal;
        int64_t gems;
        const char* claimed;  // the flags saved after it
    } cases[] = {
        {1, Refusal::None, 10, "1,0,0-0,0-0,0-0-0"},
        {1, Refusal::None, 20, "1,1,0-0,0-0,0-0-0"},     // three videos meet the second grade too
        {1, Refusal::NotReady, 0, "1,1,0-0,0-0,0-0-0"},  // the third wants five
        {2, Refusal::NotReady, 0, "1,1,0-0,0-0,0-0-0"},  // no merge yet
        {5, Refusal::None, 1, "1,1,0-0,0-0,0-0-1"},      // a level-6 plane
        {5, Refusal::AlreadyClaimed, 0, "1,1,0-0,0-0,0-0-1"},
        {9, Refusal::NotReady, 0, "1,1,0-0,0-0,0-0-1"},  // no such task
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.id));
        const int64_t before = CurrencyMgr::Instance().GetJewel();
        const uint64_t commitsBefore = test::commits(*s);
        const Reward r = t.ClaimAward(c.id);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(CurrencyMgr::Instance().GetJewel() - before, c.gems);
        EXPECT_EQ(stored(TaskMgr::Key_Corvane_DayTaskGetStatue), c.claimed);
        EXPECT_EQ(test::commits(*s), commitsBefore + (r.ok() ? 1 : 0));
    }
}

}  // namespace
}  // namespace vx
