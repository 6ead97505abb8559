#pragma once
// What the parked planes earn: the board's income credited once a second while the game runs, the
// speed-up boost (double income for a while) and the five-fold boost, and the pay for the time the game
// was closed or in the background.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common.h"
#include "core/published.h"
#include "core/signal.h"

namespace vx {

// What the offline dialog offers for one absence.
struct OffLineOffer {
    int secondsNum = 0;        // seconds credited (at most a day)
    int64_t totalEarning = 0;  // coins offered
};

class EarningMgr final : public Published<EarningMgr> {
public:
    // The manager lives on a scene object of its own, "EarningMgr", kept across scene changes.
    static EarningMgr& Instance();

    static constexpr std::string_view Key_OnLineAddSpeedTime = Common::Key_OnLineAddSpeedTime;
    static constexpr std::string_view Key_FiveMultipleEarningTime = Common::Key_FiveMultipleEarningTime;
    // Written by the window manager whenever the game leaves the foreground.
    static constexpr std::string_view Key_OffLineEarning = Common::Key_OffLineEarning;

    static constexpr float kAddSpeedStep = 150.f;  // one speed-up purchase or prize
    static constexpr float kMaxAddSpeedTime = 1800.f;
    static constexpr float kFiveMultipleStep = 60.f;   // one five-fold prize
    static constexpr double kOffLineMinSeconds = 180;  // a shorter absence pays nothing
    static constexpr int kOffLineMaxSeconds = 86400;   // a longer one pays a day
    static constexpr int64_t kOffLineShare = 6;        // away, the planes earn a sixth

    // Remaining boost times in seconds; each boost is on while its time is above 0. They count down with
    // the game's frame time, so a boost does not run down while the game is closed.
    float addSpeedTime = 0;
    float earningTime = 0;
    // Time into the current one-second income tick (double, so that an hour of frames stays exact).
    double curTime = 0;

    // Within a second of the cap a purchase would buy (next to) nothing.
    static constexpr float kAddSpeedFullMargin = 1.f;

    // Adds 150 s of speed-up; at 1800 s or more it stops at 1800 and "Max Time!" is shown.
    void AddSpeedEarningTime();
    // The speed-up bought for `gems`: paid and added in one commit; false (nothing changed) when the gems
    // are short.
    bool BuySpeedUp(int64_t gems);
    // The speed-up stands at its cap: the speed-up dialog refuses to sell more.
    bool IsAddSpeedFull() const { return addSpeedTime > kMaxAddSpeedTime - kAddSpeedFullMargin; }
    // Adds 60 s of five-fold income.
    void FiveMultipleEarningTime();
    bool IsAddSpeedEarning() const { return addSpeedTime > 0; }
    bool IsFiveMultipleEarning() const { return earningTime > 0; }
    // One income tick: the board's income per second, boosts applied, added to the coins.
    void GoldEarning();
    // The board's plain income for `seconds`, paid at once (the developers' coin key of a test build).
    void PayIncomeFor(int64_t seconds);
    // The board's income per second as the next tick credits it.
    int64_t CurrentEarning() const;
    // `perSecond` ×5 with the five-fold boost, ×2 with the speed-up (both: ×10); saturates.
    static int64_t BoostedEarning(int64_t perSecond, bool fiveFold, bool speedUp);

    // The income of every second is held in memory and committed every ten seconds of ticks, with the
    // boosts' countdowns, and at once on a pause, on the way to the background and at the exit: a game
    // killed loses at most that much passive income (the time away is counted from the leave time).
    static constexpr int kCommitTicks = 10;
    // Commits the held income and the boosts' remaining times now.
    void CommitEarnings();

    // Writes both boost times now (also done when the game closes or goes to the background).
    void SaveBoosts();
    // Reads both boost times; a stored value that is not a boost time reads as 0, with one log line.
    void LoadBoosts();

    // ---- Time away ----
    // Seconds since the stored leave time (negative when the clock was set back); nothing when no leave
    // time is stored or it does not read as a time.
    std::optional<double> SecondsAway() const;
    // Whether the offline dialog is due: the game was left at least three minutes ago.
    bool IsOffLineEarningDue() const;
    // Whole seconds credited for `span` seconds away: none for a negative span, at most a day.
    static int OffLineSeconds(double span);
    // One sixth of `perSecond` × `seconds` (integer division), saturating instead of overflowing.
    static int64_t OffLineEarning(int64_t perSecond, int seconds);
    // The offer for the time since the stored leave time, at the board's present income.
    OffLineOffer ComputeOffLineEarning() const;
    // The absence has been paid: the leave time becomes now, so that a crash or a restart before the next
    // pause cannot pay the same time again.
    void ConsumeOffLineTime();
    // Pays `coins` for the absence and uses it up, in one commit.
    void PayOffLine(int64_t coins);
    // Writes the leave time: the latest moment the game has seen, and never earlier than the one stored.
    // A clock set back (between runs or during one) then owes nothing when it is set right again, and a
    // clock set forward and back and forward again cannot be paid the same stretch twice. `runSeconds` is
    // the run's own unscaled time, which keeps counting while the clock is behind.
    static void RecordLeaveTime(eng::PrefsStore& prefs, const eng::WallClock& clock, double runSeconds);
    // The latest wall time seen: the clock, or, when it has gone back since the last look, that look plus
    // the run's time since. Each call is a look.
    static double LatestSeenTime(const eng::WallClock& clock, double runSeconds);

    // Floating notices for the player ("Max Time!"); the interface shows them.
    Signal<const std::string&> OnShowTipText;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    int ticksHeld_ = 0;                     // income ticks since the last commit
    float savedSpeed_ = 0, savedFive_ = 0;  // the boost times as last written
    Subscription turnTableSpeedSub_, turnTableFiveSub_, airDropFiveSub_;
};

}  // namespace vx
