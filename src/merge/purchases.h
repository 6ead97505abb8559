#pragma once
// What the airfield sells, as commands: each decides, pays and places in one commit and answers what
// happened, so that a screen only shows the answer. A crate paid for reaches the crate queue, and a
// plane bought the achievements, through the game's notices (core/game_notices.h).
#include <cstdint>
#include <string_view>

#include "core/currency_mgr.h"

namespace vx::purchase {

inline constexpr std::string_view Key_Corvane_FastBuyTimes = "Key_Corvane_FastBuyTimes";
inline constexpr int kBuysBeforeOffer = 5;  // the sixth quick buy may become the free level-up offer
inline constexpr int kOfferMinLevel = 8;    // ... once a plane above level 7 has been reached

enum class Outcome {
    Bought,     // paid and placed
    Offer,      // paid; the free level-up offer decides which plane comes
    Short,      // not enough money: nothing changed
    BoardFull,  // no free slot: nothing changed
};

// The shop sells a crate of `level` for `price` in `pay`: refused while the board is full or the money
// is short; otherwise paid, queued as a shop crate (it lands at once) and counted.
Outcome ShopCrate(int level, CurrencyType pay, int64_t price);
// The shop's video purchase, watched to the end: a video crate of `level` is queued.
void VideoCrate(int level);

// A plane paid for already: placed on the first free slot and counted. On a full board (a plane handed
// back late by the level-up offer) it waits in the crate queue as a shop crate. Answers its slot, or -1.
int PlaceBoughtPlane(int level);

struct QuickBuy {
    Outcome outcome = Outcome::Short;
    int slot = -1;  // where the plane went (Bought)
};
// The quick buy of `level` for `price` coins. The sixth in a row (with `offerReady` and a plane above
// level 7 reached) becomes the offer and starts the count again; every other one places the plane.
QuickBuy FastBuy(int level, int64_t price, bool offerReady);

// A time prop: `gems` for `gold`, or nothing when the gems are short.
bool TimeProp(int64_t gems, int64_t gold);

}  // namespace vx::purchase
