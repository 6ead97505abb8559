#include "merge/earning_mgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/count_limits.h"
#include "core/currency_mgr.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "core/save_ranges.h"
#include "engine/scene/world.h"
#include "merge/plane_merge_mgr.h"

namespace vx {

namespace {

// Reads one stored boost time in its range (a value outside it is logged and the boost is off); the bit
// below zero that a boost ends on reads as no boost.
float readBoost(eng::PrefsStore& prefs, std::string_view key) {
    const float v = readStoredFloat(prefs, key, 0.f);
    return v < 0 ? 0.f : v;
}

}  // namespace

EarningMgr& EarningMgr::Instance() {
    GameSession& s = GameSession::current();
    if (EarningMgr* e = s.published<EarningMgr>()) return *e;
    eng::SceneObject& o = s.world().create("EarningMgr", &s.world().persistent());
    return o.add<EarningMgr>();
}

// ---- Boosts ----

void EarningMgr::AddSpeedEarningTime() {
    // An inactive boost that ran slightly below zero gets the step added to that value.
    addSpeedTime += kAddSpeedStep;
    if (addSpeedTime >= kMaxAddSpeedTime) {
        addSpeedTime = kMaxAddSpeedTime;
        OnShowTipText("Max Time!");
    }
    SaveBoosts();
}

void EarningMgr::FiveMultipleEarningTime() {
    earningTime += kFiveMultipleStep;
    SaveBoosts();
}

int64_t EarningMgr::BoostedEarning(int64_t perSecond, bool fiveFold, bool speedUp) {
    int64_t a = perSecond;
    if (fiveFold) a = countTimes(a, 5);
    if (speedUp) a = countTimes(a, 2);
    return a;
}

int64_t EarningMgr::CurrentEarning() const {
    return BoostedEarning(PlaneMergeMgr::Instance().TotalGoldEarning(), IsFiveMultipleEarning(),
                          IsAddSpeedEarning());
}

void EarningMgr::PayIncomeFor(int64_t seconds) {
    CurrencyMgr::Instance().AddCurrency(CurrencyType::Gold,
                                        countTimes(PlaneMergeMgr::Instance().TotalGoldEarning(), seconds));
}

void EarningMgr::GoldEarning() {
    const int64_t a = CurrentEarning();
    if (a > 0) CurrencyMgr::Instance().AddPassiveGold(a);
}

void EarningMgr::CommitEarnings() {
    ticksHeld_ = 0;
    if (addSpeedTime != savedSpeed_ || earningTime != savedFive_) {
        prefs().setFloatLater(Key_OnLineAddSpeedTime, addSpeedTime);
        prefs().setFloatLater(Key_FiveMultipleEarningTime, earningTime);
        savedSpeed_ = addSpeedTime;
        savedFive_ = earningTime;
    }
    prefs().flush();
}

void EarningMgr::update() {
    const float dt = time().deltaTime();
    if (addSpeedTime > 0) addSpeedTime -= dt;
    if (earningTime > 0) earningTime -= dt;
    curTime += dt;
    // Frames are far shorter than a second; a long one still credits every second it covered.
    while (curTime >= 1.0) {
        curTime -= 1.0;
        GoldEarning();
        LatestSeenTime(clock(), time().unscaledTime());  // a look a second keeps the leave time true
        if (++ticksHeld_ >= kCommitTicks) CommitEarnings();
    }
}

void EarningMgr::SaveBoosts() {
    // One commit, which carries the held income with it.
    auto batch = prefs().batch();
    prefs().setFloat(Key_OnLineAddSpeedTime, addSpeedTime);
    prefs().setFloat(Key_FiveMultipleEarningTime, earningTime);
    savedSpeed_ = addSpeedTime;
    savedFive_ = earningTime;
    ticksHeld_ = 0;
}

void EarningMgr::LoadBoosts() {
    addSpeedTime = readBoost(prefs(), Key_OnLineAddSpeedTime);
    earningTime = readBoost(prefs(), Key_FiveMultipleEarningTime);
    // A stored value read as no boost stays in the save until a boost changes it.
    savedSpeed_ = addSpeedTime;
    savedFive_ = earningTime;
}

void EarningMgr::onEnable() {
    LoadBoosts();
    GameNotices& notices = GameNotices::Instance();
    // Prizes of the lucky wheel and of the air drop.
    turnTableSpeedSub_ = notices.turnTableAddSpeed.subscribe([this] { AddSpeedEarningTime(); });
    turnTableFiveSub_ = notices.turnTableFiveEarning.subscribe([this] { FiveMultipleEarningTime(); });
    airDropFiveSub_ = notices.airDropFiveEarning.subscribe([this] { FiveMultipleEarningTime(); });
}

void EarningMgr::onDisable() {
    SaveBoosts();
    turnTableSpeedSub_.reset();
    turnTableFiveSub_.reset();
    airDropFiveSub_.reset();
}

// A phone may end a game in the background without another word: keep what is left of the boosts.
void EarningMgr::onApplicationPause(bool paused) {
    if (paused) SaveBoosts();
}

void EarningMgr::onApplicationQuit() { SaveBoosts(); }

// ---- Time away ----

std::optional<double> EarningMgr::SecondsAway() const {
    const std::string left = prefs().getString(Key_OffLineEarning, "");
    if (left.empty()) return std::nullopt;
    auto t = eng::parseDateTime(left);
    if (!t) {
        Debugger::LogError(std::string(Key_OffLineEarning) + " holds \"" + left +
                           "\", not a time; no offline earnings");
        return std::nullopt;
    }
    const double now = clock().now();
    return now - capStoredTime(Key_OffLineEarning, *t, now);
}

bool EarningMgr::IsOffLineEarningDue() const {
    auto away = SecondsAway();
    return away && *away >= kOffLineMinSeconds;
}

int EarningMgr::OffLineSeconds(double span) {
    // A clock set back gives a negative span: nothing is owed for it.
    if (!(span > 0)) return 0;
    if (span > kOffLineMaxSeconds) return kOffLineMaxSeconds;
    return static_cast<int>(span);
}

int64_t EarningMgr::OffLineEarning(int64_t perSecond, int seconds) {
    if (perSecond <= 0 || seconds <= 0) return 0;
    // perSecond × seconds / 6 without forming the product: (q·6 + r) × s / 6 = q·s + r·s / 6.
    const int64_t q = perSecond / kOffLineShare, r = perSecond % kOffLineShare;
    const int64_t whole = countTimes(q, seconds);
    const int64_t rest = r * seconds / kOffLineShare;
    return countPlus(whole, rest);
}

OffLineOffer EarningMgr::ComputeOffLineEarning() const {
    OffLineOffer offer;
    if (auto away = SecondsAway()) offer.secondsNum = OffLineSeconds(*away);
    // Away, the boosts do not count.
    offer.totalEarning = OffLineEarning(PlaneMergeMgr::Instance().TotalGoldEarning(), offer.secondsNum);
    return offer;
}

void EarningMgr::ConsumeOffLineTime() { RecordLeaveTime(prefs(), clock(), time().unscaledTime()); }

void EarningMgr::PayOffLine(int64_t coins) {
    auto tx = prefs().batch();  // one action, one save
    ConsumeOffLineTime();
    CurrencyMgr::Instance().AddCurrency(CurrencyType::Gold, coins);
}

bool EarningMgr::BuySpeedUp(int64_t gems) {
    auto tx = prefs().batch();  // one action, one save
    if (!CurrencyMgr::Instance().SpendCurrency(CurrencyType::Jewel, gems)) return false;
    AddSpeedEarningTime();
    return true;
}

namespace {
struct LastLook final : Manager {
    bool seen = false;
    double wall = 0, run = 0;
};
}  // namespace

double EarningMgr::LatestSeenTime(const eng::WallClock& clock, double runSeconds) {
    LastLook& last = GameSession::current().manager<LastLook>();
    // A clock within a second of the run's own time is the same clock; one further behind was set back.
    double latest = clock.now();
    if (last.seen && latest < last.wall + (runSeconds - last.run) - 1.0)
        latest = last.wall + (runSeconds - last.run);
    last.seen = true;
    last.wall = latest;
    last.run = runSeconds;
    return latest;
}

void EarningMgr::RecordLeaveTime(eng::PrefsStore& prefs, const eng::WallClock& clock, double runSeconds) {
    double at = LatestSeenTime(clock, runSeconds);
    // The leave time never moves back, but one stored years ahead is first brought to within a day.
    if (auto stored = eng::parseDateTime(prefs.getString(Key_OffLineEarning, "")))
        at = std::max(at, capStoredTime(Key_OffLineEarning, *stored, clock.now()));
    prefs.setString(Key_OffLineEarning, eng::formatDateTime(at));
}

}  // namespace vx
