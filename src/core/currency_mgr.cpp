#include "core/currency_mgr.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/count_limits.h"
#include "core/game_session.h"
#include "core/save_ranges.h"

namespace vx {

CurrencyMgr& CurrencyMgr::Instance() { return GameSession::current().manager<CurrencyMgr>(); }
ExpendMgr& ExpendMgr::Instance() { return GameSession::current().manager<ExpendMgr>(); }

namespace {

// A count in its range, or its default (logged): a negative balance would let every price be paid.
int64_t readCount(std::string_view key, int64_t def) {
    return readStoredCount(GameSession::current().prefs(), key, def);
}

}  // namespace

void CurrencyMgr::LoadingData(int64_t jewelNum, bool isOpenTest) {
    gold = readCount(Key_Vantorix_GoldNumber, 1500);
    jewel = isOpenTest ? jewelNum : readCount(Key_Vantorix_JewelNumber, 0);
    boxKey = readCount(Key_Vantorix_BoxKeyNumber, 0);
}

int64_t CurrencyMgr::Get(CurrencyType t) const {
    switch (t) {
        case CurrencyType::Gold:
            return gold;
        case CurrencyType::Jewel:
            return jewel;
        case CurrencyType::BoxKey:
            return boxKey;
    }
    return 0;
}

void CurrencyMgr::AddCurrency(CurrencyType type, int64_t num) {
    if (num == 0) return;
    auto& prefs = GameSession::current().prefs();
    switch (type) {
        case CurrencyType::Gold:
            gold = countPlus(gold, num);
            prefs.setString(Key_Vantorix_GoldNumber, std::to_string(gold));
            break;
        case CurrencyType::Jewel:
            jewel = countPlus(jewel, num);
            prefs.setString(Key_Vantorix_JewelNumber, std::to_string(jewel));
            break;
        case CurrencyType::BoxKey: {
            // Keys pass through a float and stop at 3: a reward beyond that is lost.
            float f = static_cast<float>(countPlus(boxKey, num));
            f = std::min(f, static_cast<float>(kMaxBoxKeys));
            boxKey = std::max<int64_t>(0, static_cast<int64_t>(std::trunc(f)));
            prefs.setString(Key_Vantorix_BoxKeyNumber, std::to_string(boxKey));
            break;
        }
    }
    OnCurrencyRefresh();
}

void CurrencyMgr::AddPassiveGold(int64_t num) {
    if (num <= 0) return;
    gold = countPlus(gold, num);
    GameSession::current().prefs().setStringLater(Key_Vantorix_GoldNumber, std::to_string(gold));
    OnCurrencyRefresh();
}

bool CurrencyMgr::SpendCurrency(CurrencyType type, int64_t num) {
    if (Get(type) < num) return false;
    if (num == std::numeric_limits<int64_t>::min()) return false;
    AddCurrency(type, -num);
    return true;
}

void ExpendMgr::Buy(CurrencyType type, int64_t num, const std::function<void(bool)>& cb) {
    const bool ok = CurrencyMgr::Instance().SpendCurrency(type, num);
    if (cb) cb(ok);
}

}  // namespace vx
