#pragma once
// The three currencies: coins, gems and box keys. Counts are 64-bit, saved as decimal text at every change
// (the planes' own earnings a little later, see AddPassiveGold); coins and gems stop at kMaxCount
// (core/count_limits.h), and what a credit brings beyond it is lost.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/manager.h"
#include "core/signal.h"

namespace vx {

enum class CurrencyType { Gold = 0, Jewel = 1, BoxKey = 2 };

class CurrencyMgr : public Manager {
public:
    static CurrencyMgr& Instance();

    static constexpr std::string_view Key_Vantorix_GoldNumber = "Key_Vantorix_GoldNumber";
    static constexpr std::string_view Key_Vantorix_JewelNumber = "Key_Vantorix_JewelNumber";
    static constexpr std::string_view Key_Vantorix_BoxKeyNumber = "Key_Vantorix_BoxKeyNumber";
    static constexpr int64_t kMaxBoxKeys = 3;

    // Reads the three counts. In test mode the gem count is `jewelNum` instead (written at the next change).
    void LoadingData(int64_t jewelNum, bool isOpenTest);

    int64_t GetGold() const { return gold; }
    int64_t GetJewel() const { return jewel; }
    int64_t GetBoxKey() const { return boxKey; }
    int64_t Get(CurrencyType t) const;

    // Adds `num` (negative takes away), saves that count and raises OnCurrencyRefresh; 0 does nothing.
    void AddCurrency(CurrencyType type, int64_t num);
    // The coins the planes earn by themselves: added and announced like AddCurrency, but committed with
    // the next commit of the save (any player action, the earnings' own every ten seconds, a pause, the
    // exit) rather than at once. A kill loses at most what was earned since.
    void AddPassiveGold(int64_t num);
    // Three more keys, a container's worth (a developer key).
    void FillBoxKeys() { AddCurrency(CurrencyType::BoxKey, kMaxBoxKeys); }
    // Takes `num` when at least that much is held; otherwise changes nothing and answers false.
    bool SpendCurrency(CurrencyType type, int64_t num);

    Signal<> OnCurrencyRefresh;

private:
    int64_t gold = 1500, jewel = 0, boxKey = 0;
};

// Every purchase pays through here and acts in the callback, which runs before Buy returns.
class ExpendMgr : public Manager {
public:
    static ExpendMgr& Instance();
    void Buy(CurrencyType type, int64_t num, const std::function<void(bool)>& cb);
};

}  // namespace vx
