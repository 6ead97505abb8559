#include "progression/turn_table_mgr.h"

#include <string>

#include "core/common.h"
#include "core/count_limits.h"
#include "core/crate_board.h"
#include "core/currency_mgr.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "progression/air_box_mgr.h"

namespace vx {

TurnTableMgr& TurnTableMgr::Instance() { return GameSession::current().manager<TurnTableMgr>(); }

namespace {

// The upper end (exclusive) of each kind's share of the hundred rolls, in kind order: 30, 2, 35, 2, 30, 1.
constexpr int kRollEnds[TurnTableMgr::kPrizeKinds] = {30, 32, 67, 69, 99, 100};

}  // namespace

TurnTableAwardType TurnTableMgr::KindForRoll(int r) {
    if (r < 0) return TurnTableAwardType::None;
    // The first end above the roll wins, so the ends must stay in ascending order. A roll of 30
    // fails 30 < 30, passes 30 < 32 and gives kind 2.
    for (int k = 0; k < kPrizeKinds; ++k)
        if (r < kRollEnds[k]) return static_cast<TurnTableAwardType>(k + 1);
    return TurnTableAwardType::None;
}

float TurnTableMgr::StopAngle(TurnTableAwardType kind) {
    const int k = static_cast<int>(kind);
    if (k < 1 || k > kPrizeKinds) return kFullTurns;
    // Kind 1 adds nothing to the full turns, and kind 4 stops at 1800 + 3 * 60 = 1980 degrees.
    return kFullTurns + static_cast<float>(k - 1) * kSectorDegrees;
}

TurnTableAwardType TurnTableMgr::DrawKind() {
    return KindForRoll(GameSession::current().random().range(0, 100));
}

int TurnTableMgr::GetTurnTimes() const {
    const std::string stored = GameSession::current().prefs().getString(Common::Key_TurnTableNumber, "1");
    const auto n = Common::ParseInt32(stored);
    if (!n || *n < 0) {
        Debugger::LogError(std::string(Common::Key_TurnTableNumber) + " holds \"" + stored +
                           "\"; no video spin");
        return 0;
    }
    return *n;
}

int TurnTableMgr::UseVideoSpin() {
    // A damaged text reads as zero, so using a spin then replaces it with a plain "0".
    const int left = GetTurnTimes() > 0 ? GetTurnTimes() - 1 : 0;
    GameSession::current().prefs().setString(Common::Key_TurnTableNumber, std::to_string(left));
    return left;
}

void TurnTableMgr::GrantPrize(TurnTableAwardType kind, int64_t earningRate) {
    auto tx = GameSession::current().prefs().batch();  // the prize and the spin's payment land together
    GameNotices& notices = GameNotices::Instance();
    CurrencyMgr& money = CurrencyMgr::Instance();
    const int64_t rate = earningRate > 0 ? earningRate : 0;
    switch (kind) {
        case TurnTableAwardType::DoubleEarningAdd:
            notices.turnTableAddSpeed();
            break;
        case TurnTableAwardType::FourHourEarning:
            money.AddCurrency(CurrencyType::Gold, countTimes(rate, kFourHourSeconds));
            break;
        case TurnTableAwardType::FourPlane:
            AirBoxMgr::Instance().VedioAddAirBox(AirBoxType::AirDropBox);
            break;
        case TurnTableAwardType::TwentyJewel:
            money.AddCurrency(CurrencyType::Jewel, kTwentyJewelPrize);
            break;
        case TurnTableAwardType::FiveMultipleEarning:
            notices.turnTableFiveEarning();
            break;
        case TurnTableAwardType::OneDayEarning:
            money.AddCurrency(CurrencyType::Gold, countTimes(rate, kOneDaySeconds));
            break;
        case TurnTableAwardType::None:
            break;
    }
}

Spin TurnTableMgr::FreeSpin(int64_t earningRate) {
    auto tx = GameSession::current().prefs().batch();
    Spin spin;
    spin.kind = DrawKind();
    GrantPrize(spin.kind, earningRate);
    return spin;
}

Spin TurnTableMgr::SpinForJewels(int64_t earningRate) {
    auto tx = GameSession::current().prefs().batch();  // the gems and the prize in one save
    if (!CurrencyMgr::Instance().SpendCurrency(CurrencyType::Jewel, kJewelPrice))
        return {Refusal::NotEnough, TurnTableAwardType::None, 0};
    return FreeSpin(earningRate);
}

Spin TurnTableMgr::SpinForVideo(int64_t earningRate) {
    auto tx = GameSession::current().prefs().batch();  // the spin used and its prize in one save
    if (GetTurnTimes() <= 0) return {Refusal::NotReady, TurnTableAwardType::None, 0};
    Spin spin = FreeSpin(earningRate);
    spin.spinsLeft = UseVideoSpin();
    return spin;
}

}  // namespace vx
