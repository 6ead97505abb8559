#include "merge/purchases.h"

#include "core/game_notices.h"
#include "core/game_session.h"
#include "core/save_ranges.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"

namespace vx::purchase {

Outcome ShopCrate(int level, CurrencyType pay, int64_t price) {
    auto tx = GameSession::current().prefs().batch();  // the payment, the crate and the counts together
    if (!MergeMgr::Instance().HasFreeSlot()) return Outcome::BoardFull;
    if (!CurrencyMgr::Instance().SpendCurrency(pay, price)) return Outcome::Short;
    GameNotices& notices = GameNotices::Instance();
    notices.crateOrdered(level, AirBoxType::ShopBox);
    notices.planeBought(level);
    return Outcome::Bought;
}

void VideoCrate(int level) {
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    GameNotices::Instance().crateOrdered(level, AirBoxType::VedioBuyBox);
}

int PlaceBoughtPlane(int level) {
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    if (!MergeMgr::Instance().HasFreeSlot()) {
        Debugger::Log("no free slot for a bought plane of level " + std::to_string(level) +
                      "; it waits as a crate");
        GameNotices::Instance().crateOrdered(level, AirBoxType::ShopBox);
        return -1;
    }
    int slot = 0;
    MergeMgr::Instance().AddPlane(level, slot, false);
    GameNotices::Instance().planeBought(level);
    return slot;
}

QuickBuy FastBuy(int level, int64_t price, bool offerReady) {
    auto& prefs = GameSession::current().prefs();
    auto tx = prefs.batch();  // one action, one save
    QuickBuy r;
    CurrencyMgr& coins = CurrencyMgr::Instance();
    if (coins.GetGold() < price) return r;
    if (!MergeMgr::Instance().HasFreeSlot()) {
        r.outcome = Outcome::BoardFull;
        return r;
    }
    if (!coins.SpendCurrency(CurrencyType::Gold, price)) return r;
    int n = readStoredInt(prefs, Key_Corvane_FastBuyTimes, 0);
    if (n >= kBuysBeforeOffer && offerReady &&
        PlaneMergeMgr::Instance().GetMaxUnlockLevel() >= kOfferMinLevel) {
        r.outcome = Outcome::Offer;
        n = 0;
    } else {
        r.outcome = Outcome::Bought;
        r.slot = PlaceBoughtPlane(level);
        ++n;
    }
    prefs.setInt(Key_Corvane_FastBuyTimes, n);
    return r;
}

bool TimeProp(int64_t gems, int64_t gold) {
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    CurrencyMgr& c = CurrencyMgr::Instance();
    if (!c.SpendCurrency(CurrencyType::Jewel, gems)) return false;
    c.AddCurrency(CurrencyType::Gold, gold);
    return true;
}

}  // namespace vx::purchase
