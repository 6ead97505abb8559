#include "merge/plane_merge_mgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/common.h"
#include "core/config/game_tables.h"
#include "core/count_limits.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "core/save_ranges.h"
#include "engine/time/random.h"
#include "merge/merge_mgr.h"

namespace vx {

PlaneMergeMgr& PlaneMergeMgr::Instance() { return GameSession::current().manager<PlaneMergeMgr>(); }

namespace {
constexpr const char* kLevelOutOfRange = "输入飞机编号越界,请检查！";
}

const std::string* PlaneIconListConfig::GetPlaneIcon(int level) const {
    if (level >= 1 && level <= static_cast<int>(listIcons.size()))
        return &listIcons[static_cast<size_t>(level - 1)];
    Debugger::LogError(kLevelOutOfRange);
    return nullptr;
}

void PlaneMergeMgr::LoadingData(int index, bool isOpenTest) {
    _planeMergeConfig = &GameSession::current().tables().planes;
    // Every level has its drawn icon and its showcase model, named after the level.
    if (ownIcons_.listIcons.empty())
        for (int l = 1; l <= _planeMergeConfig->GetPlaneNumber(); ++l) {
            ownIcons_.listIcons.push_back("plane_" + std::to_string(l));
            ownModes_.listModes.push_back("PlaneModel_" + std::to_string(l));
        }
    planeIconListConfig = &ownIcons_;
    planeModeListConfig = &ownModes_;
    auto& prefs = GameSession::current().prefs();
    if (isOpenTest) {
        _curPlaneLevel = _maxUnlockLevel = std::clamp(index, 1, std::max(1, GetPlaneNumber()));
    } else {
        const int top = std::max(1, GetPlaneNumber());
        _maxUnlockLevel = readStoredInt(prefs, Key_Vantorix_MaxUnlockPlaneLevel, 1);
        _curPlaneLevel = readStoredInt(prefs, Key_Vantorix_CurPlaneLevel, 1);
        // A level outside the catalogue cannot be flown or priced; keep the save, play the nearest level.
        if (_maxUnlockLevel < 1 || _maxUnlockLevel > top) {
            Debugger::LogError(std::string(Key_Vantorix_MaxUnlockPlaneLevel) +
                               " is outside the catalogue; using " +
                               std::to_string(std::clamp(_maxUnlockLevel, 1, top)));
            _maxUnlockLevel = std::clamp(_maxUnlockLevel, 1, top);
        }
        if (_curPlaneLevel < 1 || _curPlaneLevel > _maxUnlockLevel) {
            Debugger::LogError(std::string(Key_Vantorix_CurPlaneLevel) +
                               " is outside the levels reached; using " +
                               std::to_string(std::clamp(_curPlaneLevel, 1, _maxUnlockLevel)));
            _curPlaneLevel = std::clamp(_curPlaneLevel, 1, _maxUnlockLevel);
        }
    }
    GetPayNumData();
}

void PlaneMergeMgr::GetPayNumData() {
    _payNumList.clear();
    const std::string text = GameSession::current().prefs().getString(Key_Vantorix_PayNumber, "");
    if (text.empty()) {
        _payNumList.assign(static_cast<size_t>(std::max(0, GetPlaneNumber())), 0);
        return;
    }
    // An unreadable count keeps its place (so later levels keep theirs) and counts as no purchase.
    int bad = 0;
    _payNumList = Common::ParseStoredList(text, ';', bad,
                                          [](int32_t v) { return inStoredRange(Key_Vantorix_PayNumber, v); });
    if (bad)
        Debugger::LogError(std::string(Key_Vantorix_PayNumber) + " holds \"" + text +
                           "\": unreadable counts taken as 0");
    // A catalogue that grew since the save: the new levels start unbought.
    while (static_cast<int>(_payNumList.size()) < GetPlaneNumber()) _payNumList.push_back(0);
}

void PlaneMergeMgr::SavePayNumData() {
    std::string text;
    // The position carries the level: "3;0;1;" is three purchases of level 1, none of level 2 and
    // one of level 3.
    for (int v : _payNumList) text += std::to_string(v) + ";";
    GameSession::current().prefs().setString(Key_Vantorix_PayNumber, text);
}

int PlaneMergeMgr::payCount(int level) const {
    if (level < 1 || level > static_cast<int>(_payNumList.size())) return 0;
    return _payNumList[static_cast<size_t>(level - 1)];
}

void PlaneMergeMgr::BuySuccess(int level) {
    if (level < 1) return;
    // A level past the end of the list first gets zeros up to its place, so the counts of the
    // lower levels do not shift.
    if (static_cast<int>(_payNumList.size()) < level) _payNumList.resize(static_cast<size_t>(level), 0);
    ++_payNumList[static_cast<size_t>(level - 1)];
    SavePayNumData();
}

void PlaneMergeMgr::SwitchPlane(int level) {
    // A level missing from the catalogue changes neither the current plane nor the save.
    if (!GetPlaneMergeInfo(level)) return;
    _curPlaneLevel = level;
    GameSession::current().prefs().setInt(Key_Vantorix_CurPlaneLevel, level);
}

void PlaneMergeMgr::UnlockNewPlane(bool announce) {
    ++_maxUnlockLevel;
    _curPlaneLevel = _maxUnlockLevel;
    auto& prefs = GameSession::current().prefs();
    prefs.setInt(Key_Vantorix_MaxUnlockPlaneLevel, _maxUnlockLevel);
    prefs.setInt(Key_Vantorix_CurPlaneLevel, _curPlaneLevel);
    if (announce) AnnounceUnlock(_maxUnlockLevel);
}

void PlaneMergeMgr::AnnounceUnlock(int level) {
    // The analytics and the ad attribution hear of it through the game's wiring.
    GameNotices::Instance().planeUnlocked(level);
}

int64_t PlaneMergeMgr::UnlockReward(int level, int multiple) const {
    const PlaneMergeInfo* info = GetPlaneMergeInfo(level);
    return info && info->jewelAwardNum > 0 ? static_cast<int64_t>(multiple) * info->jewelAwardNum : 0;
}

int64_t PlaneMergeMgr::PayUnlockReward(int level, int multiple) {
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    const int64_t gems = UnlockReward(level, multiple);
    if (gems > 0) CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, gems);
    return gems;
}

int PlaneMergeMgr::GetPlaneNumber() const {
    return _planeMergeConfig ? _planeMergeConfig->GetPlaneNumber() : 0;
}

const PlaneMergeInfo* PlaneMergeMgr::GetPlaneMergeInfo(int level) const {
    return _planeMergeConfig ? _planeMergeConfig->GetPlaneMergeInfo(level) : nullptr;
}

int64_t PlaneMergeMgr::GetPlaneProductGoldNumber(int level) const {
    const PlaneMergeInfo* info = GetPlaneMergeInfo(level);
    return info ? info->productGoldNumber : 0;
}

int64_t PlaneMergeMgr::TotalGoldEarning() const {
    int64_t sum = 0;
    for (int v : MergeMgr::Instance().GetPlaneList())
        if (v > 0) sum += GetPlaneProductGoldNumber(v);
    // The division comes after the sum, so small amounts are not lost plane by plane: 3 and 4 give
    // 7 / 5 = 1, where dividing each first would give 0. Boxes are negative and add nothing.
    return sum / 5;
}

int64_t PlaneMergeMgr::PriceForGold(int level) {
    const PlaneMergeInfo* info = GetPlaneMergeInfo(level);
    if (!info) return 0;
    const float n = static_cast<float>(payCount(level));
    percent = level <= 2 ? 0.1f : 0.15f;
    // The growth factor is a float; the product is taken in double so that an unbought plane costs exactly
    // its base price even at the top levels (a float cannot hold 16-digit prices).
    const double price = static_cast<double>(std::exp(percent * n)) * static_cast<double>(info->initialPrice);
    // Growth stops at the price ceiling, so a player holding the most coins there are can still buy.
    if (!(price < static_cast<double>(kMaxPrice))) return kMaxPrice;
    return static_cast<int64_t>(price);
}

int64_t PlaneMergeMgr::PriceForJewel(int level) const {
    const PlaneMergeInfo* info = GetPlaneMergeInfo(level);
    return info ? info->buyJewelNum : 0;
}

// Levels that are not sold for jewels, including video and locked ones, come back with their gold
// price. Whether a level can be bought at all has to be asked of GetBuyPlaneType.
int64_t PlaneMergeMgr::GetPlanePrice(int level, CurrencyType& payType) {
    const int64_t gold = PriceForGold(level);
    if (GetBuyPlaneType(level) == BuyPlaneType::Jewel) {
        payType = CurrencyType::Jewel;
        // From level 12 up the jewel price doubles: a buyJewelNum of 3 costs 6.
        return PriceForJewel(level) * (level > 11 ? 2 : 1);
    }
    payType = CurrencyType::Gold;
    return gold;
}

BuyPlaneType PlaneMergeMgr::BuyPlaneTypeWhen(int level, int maxUnlock) {
    const int u = maxUnlock;
    if (level > u) return BuyPlaneType::NotUnLock;
    if (u <= 7) {
        switch (level) {
            case 4:
                return BuyPlaneType::Vedio;
            case 5:
            case 6:
                return BuyPlaneType::Jewel;
            case 7:
                return BuyPlaneType::NotBuy;
            default:
                return BuyPlaneType::Gold;
        }
    }
    if (level >= u - 1) return BuyPlaneType::NotBuy;
    if (level >= u - 3) return BuyPlaneType::Jewel;
    if (level == u - 4) return BuyPlaneType::Vedio;
    return BuyPlaneType::Gold;
}

int64_t PlaneMergeMgr::BuyPlaneOptimalSolution(int& level) {
    const int u = _maxUnlockLevel;
    int a, b;
    if (u <= 3)
        a = 1, b = u;
    else if (u <= 5)
        a = 1, b = 3;
    else if (u <= 7)
        a = 2, b = 3;
    else if (u == 8)
        a = 2, b = 4;
    else if (u <= 11)
        a = 3, b = u - 4;
    else if (u <= 14)
        a = 4, b = u - 4;
    else
        a = u - 10, b = u - 4;
    a = std::max(a, 1);
    b = std::max(b, a);
    level = a;
    int64_t bestPrice = PriceForGold(a);
    float best = static_cast<float>(bestPrice) / std::pow(2.f, static_cast<float>(a - 1));
    for (int l = a + 1; l <= b; ++l) {
        const int64_t price = PriceForGold(l);
        const float per = static_cast<float>(price) / std::pow(2.f, static_cast<float>(l - 1));
        if (per < best) {
            best = per;
            level = l;
            bestPrice = price;
        }
    }
    return bestPrice;
}

bool PlaneMergeMgr::IsEnoughGold() {
    // BuyPlaneOptimalSolution needs a variable to write its level to; only the price matters here.
    int level = 1;
    return CurrencyMgr::Instance().GetGold() >= BuyPlaneOptimalSolution(level);
}

int PlaneMergeMgr::GetCurAirBoxLevel() const {
    const int u = _maxUnlockLevel;
    if (u < 6) return 1;
    if (u < 9) return 2;
    if (u < 12) return 3;
    if (u < 15) return 4;
    // This carries on from the steps above: 14 reached gives 4, 15 gives 5.
    return u - 10;
}

int PlaneMergeMgr::CalculateTargetPlaneLevel(int c) {
    const int u = _maxUnlockLevel;
    auto& rnd = GameSession::current().random();
    int target;
    // With 20 reached, levels 14 to 16 all go to 17, and 13 draws from range(16, 18). The c > u -
    // 8 test is then left with 17 and up, which gain one level. Level 12 and below draw between c
    // + 3 and c + 6.
    if (u - 6 <= c && c <= u - 4)
        target = u - 3;
    else if (c == u - 7)
        target = rnd.range(c + 3, c + 5);
    else if (c > u - 8)
        target = c + 1;
    else
        target = rnd.range(c + 3, c + 6);
    // The top plane cannot level up past the catalogue.
    const int top = GetPlaneNumber();
    // Without a catalogue top is 0, and the target is returned without a limit.
    return top > 0 ? std::min(target, top) : target;
}

// Three levels above the best one reached: 10 gives 13, and from 37 on the answer stays 40.
int PlaneMergeMgr::TryOutPlaneLevel() const { return std::min(_maxUnlockLevel + 3, 40); }

}  // namespace vx
