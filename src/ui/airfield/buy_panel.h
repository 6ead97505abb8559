#pragma once
// The buy panel under the airfield (`MergePanel`): the quick-buy button with the best-value plane and its
// price, every sixth quick buy turning into a free level-up offer, the trash with its hint finger, the
// shop button with its free-purchase marker, and the spinning speed-up icon. It runs the two countdowns
// that gate the free level-up offer and the shop's free purchase.
#include <cstdint>
#include <string_view>

#include "core/published.h"
#include "core/signal.h"
#include "engine/ui/ui.h"
#include "merge/purchases.h"

namespace vx {

class MergeGroup;
class DropDelete;
class TrashFinger;

class MergePanel final : public Published<MergePanel> {
public:
    static constexpr std::string_view freeLevelUp = "freeLevelUp";
    static constexpr std::string_view shopFreeBuy = "shopFreeBuy";
    static constexpr std::string_view Key_Corvane_FastBuyTimes = purchase::Key_Corvane_FastBuyTimes;
    static constexpr std::string_view Key_Corvane_ShopVedioBuy = "Key_Corvane_ShopVedioBuy";
    static constexpr int kFreeLevelUpSeconds = 30;
    static constexpr int kShopFirstSeconds = 3;  // the very first free purchase comes almost at once
    static constexpr int kShopSeconds = 120;
    static constexpr int kBuysBeforeOffer = purchase::kBuysBeforeOffer;
    static constexpr int kOfferMinLevel = purchase::kOfferMinLevel;
    static constexpr int kShopMarkerMinLevel = 4;

    // The shop's free purchase is ready; the shop reads it and clears it when the purchase is taken.
    static bool isShopFree();
    static void setShopFree(bool ready);

    MergeGroup* _mergeGroup = nullptr;  // the airfield, once it is a real board view
    eng::Text* buyText = nullptr;
    eng::Image* planeImage = nullptr;
    eng::SceneObject* buyButton = nullptr;
    eng::SceneObject* grayImageGo = nullptr;  // covers the buy button while the coins are short
    eng::SceneObject* deleteImageGo = nullptr;
    eng::SceneObject* greyDeleteImageGo = nullptr;
    DropDelete* dropDelete = nullptr;  // the trash as a drop target
    eng::SceneObject* freeIconGo = nullptr;
    TrashFinger* _trashFinger = nullptr;
    eng::SceneObject* addEarningImage = nullptr;  // spins while the speed-up runs (set by the main window)
    int curPlaneIndex = 1;
    int64_t goldNum = 0;
    bool isFreeLevelUp = false;

    // The quick-buy offer from the catalogue, its price and picture.
    void Refresh();
    // Places a bought plane of `level` on the first free slot and counts it.
    void BuyPlane(int level);
    // The trash wakes up (coloured, grown to 1.3) while a plane is dragged and rests (grey) otherwise.
    void DeleteButtonSet(bool isShow);
    // The hint finger, from slot `from` to the trash.
    void TrashFingerShow(bool isShow, int from);
    void Btn_OnFastBuyClick();
    void Btn_OnShopClick();

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Builds the panel (named "BuyPanel") along the bottom of `parent`, and the trash hint layer.
    static MergePanel& build(eng::SceneObject& parent);

private:
    // A plane bought onto `slot`: it appears there, with its sound.
    void showBought(int slot);
    Subscription currencySub_, boardSub_, levelUpSub_;
};

}  // namespace vx
