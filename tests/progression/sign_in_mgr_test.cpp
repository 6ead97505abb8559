#include "progression/sign_in_mgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/time/wall_clock.h"
#include "support/commits.h"
#include "support/reopen.h"

namespace vx {
namespace {

// The hour defaults to noon, so a test that names only a date stays well clear of midnight on both
// sides.
double at(int y, int m, int d, int h = 12) {
    return static_cast<double>(eng::civilFromFields(y, m, d, h, 0, 0));
}

class SignInMgrTest : public ::testing::Test {
protected:
    SignInMgrTest() { s->manualClock()->set(at(2026, 12, 22)); }

    // The same device started again at `when`.
    void restartAt(double when) {
        test::reopen(s);
        s->manualClock()->set(when);
        SignInMgr::Instance().InitData();
    }
    // A device whose last observed day change was `when`, holding `record`.
    void storedState(const std::string& record, double when) {
        s->prefs().setString(SignInMgr::Key_Vantorix_SignInRecord, record);
        s->prefs().setString(SignInMgr::Key_Vantorix_SignInTime, eng::formatDateTime(when));
    }
    std::string record() { return s->prefs().getString(SignInMgr::Key_Vantorix_SignInRecord); }
    std::string lastDay() { return s->prefs().getString(SignInMgr::Key_Vantorix_SignInTime); }
    size_t errorLines() const {
        size_t n = 0;
        for (const auto& line : s->recentLog)
            if (line.rfind("error: ", 0) == 0) ++n;
        return n;
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(SignInMgrTest, FirstStartOffersDayOne) {
    SignInMgr& m = SignInMgr::Instance();
    m.InitData();
    EXPECT_EQ(m.days(), 1);
    EXPECT_FALSE(m.GetState());
    EXPECT_EQ(record(), "1,False");
    EXPECT_EQ(lastDay(), "2026-12-22T12:00:00");
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(SignInMgrTest, ATakenDayMovesOnOnlyOnALaterDate) {
    SignInMgr::Instance().InitData();
    SignInMgr::Instance().markClaimed();
    EXPECT_EQ(record(), "1,True");

    // Eleven hours later but still the 22nd, so nothing moves; the start at midnight below is one
    // hour further on and does move, which shows that dates count and not elapsed hours.
    restartAt(at(2026, 12, 22, 23));
    EXPECT_EQ(SignInMgr::Instance().days(), 1);
    EXPECT_TRUE(SignInMgr::Instance().GetState());

    restartAt(at(2026, 12, 23, 0));
    EXPECT_EQ(SignInMgr::Instance().days(), 2);
    EXPECT_FALSE(SignInMgr::Instance().GetState());
    EXPECT_EQ(record(), "2,False");
}

TEST_F(SignInMgrTest, DaySevenTakenWrapsToDayOne) {
    // The cycle has seven days: 7 taken plus a later date gives 1, not 8, and the new day starts
    // untaken.
    storedState("7,True", at(2026, 12, 21));
    SignInMgr::Instance().InitData();
    EXPECT_EQ(SignInMgr::Instance().days(), 1);
    EXPECT_FALSE(SignInMgr::Instance().GetState());
    EXPECT_EQ(record(), "1,False");
}

TEST_F(SignInMgrTest, AnUntakenDayWaitsWhileTheLastDayMovesOn) {
    storedState("3,False", at(2026, 12, 20));
    SignInMgr::Instance().InitData();
    EXPECT_EQ(SignInMgr::Instance().days(), 3);
    EXPECT_FALSE(SignInMgr::Instance().GetState());
    EXPECT_EQ(lastDay(), "2026-12-22T12:00:00");
}

TEST_F(SignInMgrTest, MonthEndsAndWholeMonthsAreNewDays) {
    // From the 31st to the 1st the day number falls, and only eleven hours pass, yet 4 taken must
    // become 5.
    storedState("4,True", at(2027, 1, 31, 21));
    s->manualClock()->set(at(2027, 2, 1, 8));
    SignInMgr::Instance().InitData();
    EXPECT_EQ(SignInMgr::Instance().days(), 5);

    SignInMgr::Instance().markClaimed();
    restartAt(at(2027, 3, 1, 8));  // the same day of the month, a month on
    EXPECT_EQ(SignInMgr::Instance().days(), 6);
}

TEST_F(SignInMgrTest, ClockSetBackCannotPayADayTwice) {
    SignInMgr::Instance().InitData();
    SignInMgr::Instance().markClaimed();

    restartAt(at(2026, 12, 21));  // set back a day: nothing moves, the last day stays ahead
    EXPECT_EQ(SignInMgr::Instance().days(), 1);
    EXPECT_TRUE(SignInMgr::Instance().GetState());
    EXPECT_EQ(lastDay(), "2026-12-22T12:00:00");

    // The 22nd is again the stored last day, so the claim still stands; had the earlier start
    // stored the 21st, this one would count as a new day and pay again.
    restartAt(at(2026, 12, 22, 20));
    EXPECT_TRUE(SignInMgr::Instance().GetState());

    restartAt(at(2026, 12, 23));
    EXPECT_EQ(SignInMgr::Instance().days(), 2);
    EXPECT_FALSE(SignInMgr::Instance().GetState());
}

TEST_F(SignInMgrTest, DamagedRecordKeepsWhatReadsWithOneLineAndNoWrite) {
    struct Case {
        const char* text;
        int day;
        bool taken;
        bool logged;
    };
    // The day and the flag are read apart: "9,False" loses its day to 1, "3,maybe" keeps 3 and
    // loses the flag to untaken, while letter case and a space after the comma pass without a log
    // line.
    const Case cases[] = {
        {"3,TRUE", 3, true, false},  {"5, false", 5, false, false}, {"x,True", 1, true, true},
        {"3,maybe", 3, false, true}, {"9,False", 1, false, true},   {"0,True", 1, true, true},
        {"3", 3, false, true},       {"", 1, false, true},
    };
    for (const Case& c : cases) {
        s.reset();
        s = GameSession::forTests();
        s->manualClock()->set(at(2026, 12, 22));
        storedState(c.text, at(2026, 12, 22, 6));  // today: no day change writes anything
        // Taken after storedState, whose own two writes must not count.
        const auto writes = s->prefs().writeCount();
        SignInMgr::Instance().InitData();
        EXPECT_EQ(SignInMgr::Instance().days(), c.day) << c.text;
        EXPECT_EQ(SignInMgr::Instance().GetState(), c.taken) << c.text;
        EXPECT_EQ(errorLines(), c.logged ? 1u : 0u) << c.text;
        EXPECT_EQ(s->prefs().writeCount(), writes) << c.text;
        EXPECT_EQ(record(), c.text);
    }
}

// A last day that does not read is taken as today's: the next day's prize is not opened the same day, and
// today's time replaces the damaged one, so the cycle moves on tomorrow.
TEST_F(SignInMgrTest, AnUnreadableLastDayCountsAsTodayAndTheCycleGoesOnTomorrow) {
    struct Case {
        const char* name;
        std::function<void()> store;
    };
    const Case cases[] = {
        {"garbage",
         [&] { s->prefs().setString(SignInMgr::Key_Vantorix_SignInTime, "12/22/2026 6:00:00 AM"); }},
        {"another kind", [&] { s->prefs().setInt(SignInMgr::Key_Vantorix_SignInTime, 20261222); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.reset();
        s = GameSession::forTests();
        s->manualClock()->set(at(2026, 12, 22));
        s->prefs().setString(SignInMgr::Key_Vantorix_SignInRecord, "2,True");
        c.store();
        SignInMgr::Instance().InitData();
        EXPECT_EQ(SignInMgr::Instance().days(), 2);
        EXPECT_TRUE(SignInMgr::Instance().GetState());
        EXPECT_EQ(errorLines(), 1u);
        EXPECT_EQ(lastDay(), "2026-12-22T12:00:00");
        restartAt(at(2026, 12, 23));
        EXPECT_EQ(SignInMgr::Instance().days(), 3);
        EXPECT_FALSE(SignInMgr::Instance().GetState());
    }
}

// After a clock set ten years ahead and back, the stored day is brought to within a day of the clock:
// the cycle moves on the day after tomorrow, not ten years later.
TEST_F(SignInMgrTest, ALastDayYearsAheadIsReadAsADayAhead) {
    storedState("2,True", at(2036, 12, 22));
    SignInMgr::Instance().InitData();
    EXPECT_EQ(SignInMgr::Instance().days(), 2);
    EXPECT_EQ(lastDay(), eng::formatDateTime(at(2026, 12, 23)));
    restartAt(at(2026, 12, 24));
    EXPECT_EQ(SignInMgr::Instance().days(), 3);
    EXPECT_FALSE(SignInMgr::Instance().GetState());
}

TEST_F(SignInMgrTest, LostLastDayKeepsTheRecord) {
    // No last day is stored at all; day 4 was not taken, so it stays on offer rather than starting
    // over at 1.
    s->prefs().setString(SignInMgr::Key_Vantorix_SignInRecord, "4,False");
    SignInMgr::Instance().InitData();
    EXPECT_EQ(SignInMgr::Instance().days(), 4);
    EXPECT_EQ(record(), "4,False");
}

TEST_F(SignInMgrTest, AClaimPaysTheDaysGemsTimesItsMultipleOnceInOneSave) {
    struct Case {
        int day, multiple;
        int64_t gems;
    } cases[] = {{1, 1, 10}, {2, 1, 15}, {3, 2, 40}, {4, 1, 25},
                 {5, 2, 60}, {6, 1, 40}, {7, 1, 60}, {7, 2, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day) + " x" + std::to_string(c.multiple));
        storedState(std::to_string(c.day) + ",False", at(2026, 12, 22));
        SignInMgr& m = SignInMgr::Instance();
        m.InitData();
        const int64_t before = CurrencyMgr::Instance().GetJewel();
        const uint64_t commitsBefore = test::commits(*s);
        const Reward r = m.Claim(c.multiple);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.amountOf(CurrencyType::Jewel), c.gems);
        EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), before + c.gems);
        EXPECT_EQ(record(), std::to_string(c.day) + ",True");
        EXPECT_EQ(test::commits(*s), commitsBefore + 1);

        // Taken: a second claim, even doubled, pays nothing and saves nothing.
        EXPECT_EQ(m.Claim(2).refusal, Refusal::AlreadyClaimed);
        EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), before + c.gems);
        EXPECT_EQ(test::commits(*s), commitsBefore + 1);
    }
    EXPECT_EQ(SignInMgr::DayJewels(0), 0);
    EXPECT_EQ(SignInMgr::DayJewels(8), 0);
}

}  // namespace
}  // namespace vx
