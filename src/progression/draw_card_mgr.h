#pragma once
// The prize lists of the two card draws: the nine-box draw that the box keys open, and the three-card pick
// after a won stage. Nothing here is stored: a list is made fresh for every showing of its draw.
#include <array>
#include <cstdint>
#include <vector>

#include "core/currency_mgr.h"
#include "core/manager.h"
#include "engine/time/random.h"
#include "progression/reward.h"

namespace vx {

// One prize: an amount of a currency.
struct CardInfo {
    CurrencyType currencyType = CurrencyType::Jewel;
    int64_t number = 0;
    bool operator==(const CardInfo&) const = default;
};

// A box of the nine opened, or refused: the prize it held (paid with the key taken) and whether it was
// the top one.
struct BoxOpening {
    Refusal refusal = Refusal::None;
    CardInfo prize;
    bool isHighest = false;
    bool ok() const { return refusal == Refusal::None; }
};

class DrawCardMgr : public Manager {
public:
    enum class DrawCardType { ThreeCard = 0, NineCard = 1 };

    static DrawCardMgr& Instance();

    // The percent chances that the top prize of the nine boxes lies among the first, second or third group
    // of three openings.
    static constexpr std::array<int, 3> randomNumber{10, 50, 40};
    static constexpr int kNineCards = 9;
    static constexpr int kMinNineLevel = 5;  // the smallest prize level of the nine boxes
    static constexpr int kVideoKeys = 3;     // a watched video's keys for the nine boxes

    // Opens the next box of a visit whose prizes are `prizes` in opening order, `opened` of them opened
    // already, the top one at `highId`: takes a key and pays the prize in one save. Refused when every box
    // is open, or with no key.
    BoxOpening OpenBox(const std::vector<CardInfo>& prizes, int opened, int highId);
    // The keys of a watched video, in one save.
    Reward VideoKeys();

    // ThreeCard: the pick after clearing stage `curLevel` (hightId 0). NineCard: the nine boxes for prize
    // level `curLevel` and, in `hightId`, the opening number (0-based) that yields the top prize.
    std::vector<CardInfo> GetDrawCardData(DrawCardType type, int curLevel, int& hightId);
    std::vector<CardInfo> NineCardData(int curLevel, int& hightId);
    std::vector<CardInfo> ThreeCardData(int curLevel);

    // The same from a given random source (the managers' forms use the session's).
    static std::vector<CardInfo> NineCardData(int curLevel, int& hightId, eng::Random& rng);
    static std::vector<CardInfo> ThreeCardData(int curLevel, eng::Random& rng);

    // The nine boxes' prize level at `stage`: the last multiple of five below it, at least 5.
    static int NineCardLevel(int stage);
    // The first opening of the group that holds the top prize, for a percent draw `r` (0..99).
    static int TopGroupStart(int r);
    // The three prizes after clearing stage `curLevel`, in their fixed order; none after a boss stage.
    static std::vector<CardInfo> ThreeCardSet(int curLevel);
    // The entries of `list` in a uniformly random order: take a random remaining entry, again and again.
    static std::vector<CardInfo> SelectAweardList(std::vector<CardInfo> list, eng::Random& rng);
};

}  // namespace vx
