#pragma once
// The plane catalogue in play: the highest level reached, the level flown, how many of each level were
// bought, and every rule that follows from the level (prices, what the shop sells, the quick-buy choice,
// box levels, free level-up targets, the try-out level, the board's income).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/currency_mgr.h"
#include "core/manager.h"

namespace vx {

struct PlaneMergeInfo;
class PlaneMergeConfig;

enum class BuyPlaneType { Gold = 0, Vedio = 1, Jewel = 2, NotBuy = 3, NotUnLock = 4 };

// Icons and 3-D models of the levels, 1-based. Pictures are sprite names ("plane_12").
class PlaneIconListConfig {
public:
    std::vector<std::string> listIcons;
    // The icon of a level, or nothing (logged) outside 1..count.
    const std::string* GetPlaneIcon(int level) const;
};

class PlaneModeListConfig {
public:
    std::vector<std::string> listModes;  // template names of the levels' 3-D models
};

class PlaneMergeMgr : public Manager {
public:
    static PlaneMergeMgr& Instance();

    static constexpr std::string_view Key_Vantorix_CurPlaneLevel = "Key_Vantorix_CurPlaneLevel";
    static constexpr std::string_view Key_Vantorix_MaxUnlockPlaneLevel = "Key_Vantorix_MaxUnlockPlaneLevel";
    static constexpr std::string_view Key_Vantorix_PayNumber = "Key_Vantorix_PayNumber";

    void LoadingData(int index, bool isOpenTest);
    void GetPayNumData();
    void SavePayNumData();
    void BuySuccess(int level);

    int GetCurPlaneLevel() const { return _curPlaneLevel; }
    int GetMaxUnlockLevel() const { return _maxUnlockLevel; }
    void SwitchPlane(int level);
    // The next level reached: stored as the highest and the current plane. `announce` tells the game at
    // once (analytics, attribution, ad pacing); a drop leaves that to the board, which tells it with
    // `AnnounceUnlock` when the player is shown the new plane.
    void UnlockNewPlane(bool announce = true);
    void AnnounceUnlock(int level);

    int GetPlaneNumber() const;
    const PlaneMergeInfo* GetPlaneMergeInfo(int level) const;
    int64_t GetPlaneProductGoldNumber(int level) const;
    int64_t TotalGoldEarning() const;

    // e^(rate × purchases) × base price, at most kMaxPrice (core/count_limits.h).
    int64_t PriceForGold(int level);
    int64_t PriceForJewel(int level) const;
    int64_t GetPlanePrice(int level, CurrencyType& payType);
    BuyPlaneType GetBuyPlaneType(int level) const { return BuyPlaneTypeWhen(level, _maxUnlockLevel); }
    // How the shop sells `level` once the highest level reached is `maxUnlock`.
    static BuyPlaneType BuyPlaneTypeWhen(int level, int maxUnlock);
    int64_t BuyPlaneOptimalSolution(int& level);
    bool IsEnoughGold();
    int GetCurAirBoxLevel() const;
    int CalculateTargetPlaneLevel(int level);
    int TryOutPlaneLevel() const;
    // The gems the first plane of `level` brings, `multiple` times over (0 outside the catalogue).
    int64_t UnlockReward(int level, int multiple = 1) const;
    // Pays that reward (one commit); answers the gems paid.
    int64_t PayUnlockReward(int level, int multiple);

    int payCount(int level) const;
    const std::vector<int>& payNumList() const { return _payNumList; }

    const PlaneMergeConfig* _planeMergeConfig = nullptr;
    const PlaneModeListConfig* planeModeListConfig = nullptr;
    const PlaneIconListConfig* planeIconListConfig = nullptr;
    float percent = 0;

private:
    int _curPlaneLevel = 1;
    int _maxUnlockLevel = 1;
    std::vector<int> _payNumList;
    PlaneIconListConfig ownIcons_;
    PlaneModeListConfig ownModes_;
};

}  // namespace vx
