#include "merge/earning_mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/count_limits.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "services/advertise_mgr.h"

namespace vx {
namespace {

// A level-6 plane earns 302 coins per five seconds: a board income of 60 coins a second.
constexpr int kSixty = 6;

class EarningMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurrencyMgr::Instance().LoadingData(0, false);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        board({kSixty});
        ASSERT_EQ(PlaneMergeMgr::Instance().TotalGoldEarning(), 60);
    }
    void board(std::vector<int> planes) {
        planes.resize(4, 0);
        MergeMgr::Instance().RecordPlaneList(planes);
    }
    EarningMgr& e() {
        EarningMgr& m = EarningMgr::Instance();
        s->frame(0);  // a component made now has its first update in the next frame
        return m;
    }
    int64_t gold() const { return CurrencyMgr::Instance().GetGold(); }
    // Quarter-second frames add up exactly, so the tick and boost boundaries fall where the rule says.
    void play(double seconds) { s->advance(seconds, 0.25); }
    // The game closes and starts again: the manager's object goes, and the next use makes a new one.
    EarningMgr& restart() {
        EarningMgr::Instance().owner().destroy();
        s->frame(0);
        return e();
    }
    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(EarningMgrTest, EachSecondCreditsTheIncomeWithItsBoosts) {
    struct Case {
        bool speed, five;
        int64_t perSecond;
    };
    // Both boosts multiply: ten times the income.
    for (Case c :
         {Case{false, false, 60}, Case{true, false, 120}, Case{false, true, 300}, Case{true, true, 600}}) {
        EarningMgr& m = e();
        m.addSpeedTime = c.speed ? 100.f : 0.f;
        m.earningTime = c.five ? 100.f : 0.f;
        m.curTime = 0;
        const int64_t before = gold();
        play(3);
        EXPECT_EQ(gold() - before, 3 * c.perSecond) << "speed " << c.speed << " five " << c.five;
        EXPECT_EQ(m.CurrentEarning(), c.perSecond);
    }
}

TEST_F(EarningMgrTest, SixtyFramesASecondCreditExactlyOncePerSecond) {
    e();
    const int64_t before = gold();
    s->advance(60.0);  // 3600 frames of 1/60 s
    EXPECT_EQ(gold() - before, 60 * 60);
    // A long frame still pays every second it covered.
    s->frame(2.5);
    EXPECT_EQ(gold() - before, 62 * 60);
}

TEST_F(EarningMgrTest, IncomeFollowsTheBoardAndAnEmptyBoardEarnsNothing) {
    e();
    board({kSixty, 3, 3, -5});  // boxes earn nothing
    int64_t before = gold();
    play(2);
    EXPECT_EQ(gold() - before, 2 * ((302 + 26 + 26) / 5));
    board({});
    before = gold();
    play(5);
    EXPECT_EQ(gold(), before);
}

TEST_F(EarningMgrTest, BoostsRunOutOnFrameTime) {
    EarningMgr& m = e();
    m.AddSpeedEarningTime();  // 150 s of double income
    int64_t before = gold();
    play(200);
    // The ticks of seconds 1..149 find the boost on; at 150 it has reached 0 and is off.
    EXPECT_EQ(gold() - before, 149 * 120 + 51 * 60);
    EXPECT_FALSE(m.IsAddSpeedEarning());

    m.FiveMultipleEarningTime();  // 60 s of five-fold income
    EXPECT_TRUE(m.IsFiveMultipleEarning());
    m.curTime = 0;
    before = gold();
    play(100);
    EXPECT_EQ(gold() - before, 59 * 300 + 41 * 60);
    EXPECT_FALSE(m.IsFiveMultipleEarning());
}

TEST_F(EarningMgrTest, SpeedUpStepsAndItsCap) {
    EarningMgr& m = e();
    std::vector<std::string> notices;
    auto sub = m.OnShowTipText.subscribe([&](const std::string& t) { notices.push_back(t); });
    m.AddSpeedEarningTime();
    m.AddSpeedEarningTime();
    EXPECT_FLOAT_EQ(m.addSpeedTime, 300.f);
    EXPECT_TRUE(notices.empty());
    m.addSpeedTime = 1700.f;
    m.AddSpeedEarningTime();
    EXPECT_FLOAT_EQ(m.addSpeedTime, 1800.f);
    m.AddSpeedEarningTime();  // at the cap: stays there and says so again
    EXPECT_FLOAT_EQ(m.addSpeedTime, 1800.f);
    EXPECT_EQ(notices, (std::vector<std::string>{"Max Time!", "Max Time!"}));
    // A boost that ran a little below zero gets the step on top of that value.
    m.addSpeedTime = -0.25f;
    m.AddSpeedEarningTime();
    EXPECT_FLOAT_EQ(m.addSpeedTime, 149.75f);
    m.earningTime = 2000.f;  // the five-fold boost has no cap
    m.FiveMultipleEarningTime();
    EXPECT_FLOAT_EQ(m.earningTime, 2060.f);
}

TEST_F(EarningMgrTest, PrizesOfTheWheelAndTheAirDropGrantBoostsOnce) {
    EarningMgr& m = e();
    AdvertiseMgr& ads = AdvertiseMgr::Instance();
    ads.OnTurnTableAddSpeedEvent();
    ads.OnTurnTableFiveEarningEvent();
    ads.OnAirDropWithEarningEvent();
    EXPECT_FLOAT_EQ(m.addSpeedTime, 150.f);
    EXPECT_FLOAT_EQ(m.earningTime, 120.f);
    // A manager that is gone hears no more prizes.
    m.owner().destroy();
    s->frame(0);
    ads.OnTurnTableAddSpeedEvent();
    EXPECT_EQ(s->world().find("EarningMgr"), nullptr);
}

TEST_F(EarningMgrTest, BoostsAreKeptWhileTheGameIsClosed) {
    EarningMgr& m = e();
    m.AddSpeedEarningTime();
    m.FiveMultipleEarningTime();
    // Bought time is stored at once, so a crash right after the purchase keeps it.
    EXPECT_FLOAT_EQ(s->prefs().getFloat("Key_OnLineAddSpeedTime"), 150.f);
    EXPECT_FLOAT_EQ(s->prefs().getFloat("Key_FiveMultipleEarningTime"), 60.f);
    play(10);
    s->world().notifyPause(true);
    EXPECT_FLOAT_EQ(s->prefs().getFloat("Key_OnLineAddSpeedTime"), 140.f);
    EXPECT_FLOAT_EQ(s->prefs().getFloat("Key_FiveMultipleEarningTime"), 50.f);
    play(5);
    s->manualClock()->advance(6 * 3600.0);  // hours away do not run the boosts down
    EarningMgr& again = restart();
    EXPECT_FLOAT_EQ(again.addSpeedTime, 135.f);
    EXPECT_FLOAT_EQ(again.earningTime, 45.f);
}

TEST_F(EarningMgrTest, AStoredBoostThatIsNoBoostTimeReadsAsOffWithOneLogLine) {
    struct Case {
        const char* what;
        void (*store)(eng::PrefsStore&);
    };
    const Case cases[] = {
        {"text", [](eng::PrefsStore& p) { p.setString("Key_OnLineAddSpeedTime", "abc"); }},
        {"integer", [](eng::PrefsStore& p) { p.setInt("Key_OnLineAddSpeedTime", 90); }},
        {"above the cap", [](eng::PrefsStore& p) { p.setFloat("Key_OnLineAddSpeedTime", 5000.f); }},
        {"far below zero", [](eng::PrefsStore& p) { p.setFloat("Key_OnLineAddSpeedTime", -400.f); }},
        {"five-fold far below zero",
         [](eng::PrefsStore& p) { p.setFloat("Key_FiveMultipleEarningTime", -1e9f); }},
    };
    for (const Case& c : cases) {
        s.reset();
        s = GameSession::forTests();
        SetUp();
        c.store(s->prefs());
        s->recentLog.clear();
        EarningMgr& m = e();
        EXPECT_EQ(m.addSpeedTime, 0.f) << c.what;
        EXPECT_EQ(m.earningTime, 0.f) << c.what;
        EXPECT_EQ(s->recentLog.size(), 1u) << c.what;
        const int64_t before = gold();
        play(1);  // the game goes on at the plain income
        EXPECT_EQ(gold() - before, 60) << c.what;
    }
}

TEST_F(EarningMgrTest, StoredBoostsWithinRangeReadBackQuietly) {
    s->prefs().setFloat("Key_OnLineAddSpeedTime", 1800.f);
    s->prefs().setFloat("Key_FiveMultipleEarningTime", 123456.5f);
    s->recentLog.clear();
    EarningMgr& m = e();
    EXPECT_FLOAT_EQ(m.addSpeedTime, 1800.f);
    EXPECT_FLOAT_EQ(m.earningTime, 123456.5f);
    EXPECT_TRUE(s->recentLog.empty());
}

// ---- What a kill can lose ----

// The coins as the save holds them durably (what a game killed now would reopen with).
std::string durableGold(GameSession& s) {
    for (const eng::PrefEntry& e : dynamic_cast<eng::MemoryPrefs&>(s.prefs()).durableEntries())
        if (e.key == CurrencyMgr::Key_Vantorix_GoldNumber) return e.value;
    return "1500";  // none stored: a reopened game starts with its default
}

TEST_F(EarningMgrTest, TheIncomeIsCommittedEveryTenSecondsAndAtOnceOnAPauseAndAtTheExit) {
    EarningMgr& m = e();
    m.AddSpeedEarningTime();  // 150 s of double income, committed at once
    const std::string start = durableGold(*s);
    play(9);
    EXPECT_EQ(durableGold(*s), start) << "nine seconds of income are still held";
    play(1);
    EXPECT_EQ(durableGold(*s), std::to_string(gold()));
    // The boost's countdown goes with it.
    eng::MemoryPrefs reopened(dynamic_cast<eng::MemoryPrefs&>(s->prefs()).durableEntries(), {});
    EXPECT_FLOAT_EQ(reopened.getFloat("Key_OnLineAddSpeedTime"), 140.f);

    struct Leave {
        const char* what;
        void (*leave)(eng::World&);
    };
    for (const Leave& l : {Leave{"pause", [](eng::World& w) { w.notifyPause(true); }},
                           Leave{"exit", [](eng::World& w) { w.notifyQuit(); }}}) {
        play(3);
        ASSERT_NE(durableGold(*s), std::to_string(gold())) << l.what;
        l.leave(s->world());
        EXPECT_EQ(durableGold(*s), std::to_string(gold())) << l.what;
        s->world().notifyPause(false);
    }
}

TEST_F(EarningMgrTest, AKillLosesAtMostTheIncomeHeldAndNeverAPlayersAction) {
    e();
    for (int second = 1; second <= 35; ++second) {
        play(1);
        if (second == 13) {
            // A purchase commits at once, the income held so far with it.
            ASSERT_TRUE(CurrencyMgr::Instance().SpendCurrency(CurrencyType::Gold, 100));
            EXPECT_EQ(durableGold(*s), std::to_string(gold()));
        }
        const int64_t kept = std::stoll(durableGold(*s));
        EXPECT_LE(gold() - kept, (EarningMgr::kCommitTicks - 1) * 60) << "after " << second << " s";
        EXPECT_GE(gold() - kept, 0) << "after " << second << " s";
    }
}

// ---- Time away ----

TEST_F(EarningMgrTest, OfflineSecondsAreCappedAtADayAndNeverNegative) {
    struct Case {
        double span;
        int seconds;
    };
    for (Case c :
         {Case{3600, 3600}, Case{59.9, 59}, Case{86400, 86400}, Case{86400.5, 86400}, Case{3 * 86400, 86400},
          Case{-3600, 0}, Case{0, 0}, Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(EarningMgr::OffLineSeconds(c.span), c.seconds) << c.span;
}

TEST_F(EarningMgrTest, OfflinePayIsASixthWithoutOverflow) {
    struct Case {
        int64_t perSecond;
        int seconds;
        int64_t coins;
    };
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const Case cases[] = {
        {60, 3600, 36000},
        {60, 86400, 864000},
        {7, 5, 5},  // 35 / 6, the fraction dropped
        {5, 1, 0},
        {0, 86400, 0},
        {-60, 3600, 0},
        {60, -5, 0},
        // A day of a full top-level board's sixth, 1.36e18, stops at the ceiling of counts.
        {94320000000000, 86400, kMaxCount},
        {94320000000000, 60000, 943200000000000000},
        // The product passes the 64-bit range: no overflow, the ceiling.
        {500000000000000, 86400, kMaxCount},
        {kMax, 86400, kMaxCount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EarningMgr::OffLineEarning(c.perSecond, c.seconds), c.coins)
            << c.perSecond << " x " << c.seconds;
}

TEST_F(EarningMgrTest, TheOfferIgnoresBoostsAndFollowsTheStoredLeaveTime) {
    EarningMgr& m = e();
    m.AddSpeedEarningTime();
    m.FiveMultipleEarningTime();
    const double now = s->clock().now();
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(now - 3600));
    OffLineOffer o = m.ComputeOffLineEarning();
    EXPECT_EQ(o.secondsNum, 3600);
    EXPECT_EQ(o.totalEarning, 36000);
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(now - 3 * 86400));
    EXPECT_EQ(m.ComputeOffLineEarning().totalEarning, 864000);
    // A clock set back: the leave time lies ahead, nothing is owed.
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(now + 7200));
    o = m.ComputeOffLineEarning();
    EXPECT_EQ(o.secondsNum, 0);
    EXPECT_EQ(o.totalEarning, 0);
    EXPECT_FALSE(m.IsOffLineEarningDue());
}

TEST_F(EarningMgrTest, TheDialogIsDueAfterThreeMinutesAway) {
    EarningMgr& m = e();
    const double now = s->clock().now();
    EXPECT_FALSE(m.IsOffLineEarningDue());  // never left
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(now - 179));
    EXPECT_FALSE(m.IsOffLineEarningDue());
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(now - 180));
    EXPECT_TRUE(m.IsOffLineEarningDue());
    s->prefs().setString("Key_OffLineEarning", "yesterday");
    s->recentLog.clear();
    EXPECT_FALSE(m.IsOffLineEarningDue());
    EXPECT_EQ(m.ComputeOffLineEarning().totalEarning, 0);
    EXPECT_FALSE(s->recentLog.empty());
}

TEST_F(EarningMgrTest, AConsumedAbsenceIsNotOfferedAgain) {
    EarningMgr& m = e();
    const double now = s->clock().now();
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(now - 3600));
    m.ConsumeOffLineTime();
    EXPECT_FALSE(m.IsOffLineEarningDue());
    EXPECT_EQ(m.ComputeOffLineEarning().totalEarning, 0);
    // Ten minutes later the game crashes without a pause: only those ten minutes are offered next time.
    s->manualClock()->advance(600);
    EXPECT_EQ(m.ComputeOffLineEarning().totalEarning, 60 * 600 / 6);
}

TEST_F(EarningMgrTest, TheOfflinePayAndTheBoughtSpeedUpAreEachOneCommit) {
    EarningMgr& m = e();
    auto& store = dynamic_cast<eng::MemoryPrefs&>(s->prefs());
    s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(s->clock().now() - 3600));
    uint64_t before = store.commits();
    const int64_t gold0 = gold();
    m.PayOffLine(600);
    EXPECT_EQ(store.commits(), before + 1);
    EXPECT_EQ(gold(), gold0 + 600);
    EXPECT_FALSE(m.IsOffLineEarningDue());  // paid and used up together

    CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, 25);
    before = store.commits();
    EXPECT_FALSE(m.BuySpeedUp(26));  // short: nothing taken, nothing added, nothing saved
    EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), 25);
    EXPECT_FLOAT_EQ(m.addSpeedTime, 0.f);
    EXPECT_EQ(store.commits(), before);
    EXPECT_TRUE(m.BuySpeedUp(25));
    EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), 0);
    EXPECT_FLOAT_EQ(m.addSpeedTime, 150.f);
    EXPECT_EQ(store.commits(), before + 1);
    EXPECT_FLOAT_EQ(s->prefs().getFloat(EarningMgr::Key_OnLineAddSpeedTime), 150.f);
}

// The clock moved by a year, as a player may set a phone's clock: each absence is paid once, and a
// clock set back is no time away. `leave` is the game going to the background or closing.
TEST_F(EarningMgrTest, AClockMovedByAYearPaysEachAbsenceOnce) {
    constexpr double kYear = 365.0 * 86400;
    EarningMgr& m = e();
    eng::ManualClock& clock = *s->manualClock();
    auto leave = [&] {
        EarningMgr::RecordLeaveTime(s->prefs(), s->clock(), s->world().time().unscaledTime());
    };
    const double start = clock.now();

    // Forward a year: a day is paid, once.
    leave();
    clock.advance(kYear);
    ASSERT_TRUE(m.IsOffLineEarningDue());
    EXPECT_EQ(m.ComputeOffLineEarning().secondsNum, 86400);
    m.ConsumeOffLineTime();
    s->advance(5);
    leave();
    // Back a year and playing there a while: nothing is owed, and leaving keeps the later leave time ...
    clock.set(start + 300);
    EXPECT_FALSE(m.IsOffLineEarningDue());
    s->advance(5);
    leave();
    // ... so the year ahead, already paid, is not paid again.
    clock.set(start + kYear + 120);
    EXPECT_FALSE(m.IsOffLineEarningDue());
    EXPECT_LT(m.ComputeOffLineEarning().secondsNum, 180);

    // The clock set back a year in the middle of play, then the game left: when the player comes back a
    // minute later by the true time, the minute is all the time away.
    const double before = clock.now();
    s->advance(100);
    clock.advance(-kYear);
    s->advance(200);
    leave();
    clock.set(before + 300 + 60);
    EXPECT_FALSE(m.IsOffLineEarningDue());
    clock.set(before + 300 + 3600);
    EXPECT_NEAR(m.ComputeOffLineEarning().secondsNum, 3600, 1);
}

}  // namespace
}  // namespace vx
