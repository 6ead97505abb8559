#pragma once
// The airfield board as the air-box queue sees it. The queue and the board are siblings that do not
// include each other: the board's side answers these questions once the game's start-up has connected it
// (connectCrateBoard in merge). The slot values are shared: 0 empty, n a plane of level n, -n a crate.
#include <functional>

#include "core/manager.h"

namespace vx {

// Where a crate on the board came from; it picks the crate's look.
enum class AirBoxType { None = 0, ShopBox = 1, FreeBox = 2, AirDropBox = 3, VedioBuyBox = 4 };

namespace board {
constexpr int kTopLevel = 40;  // the highest plane; two of them do not merge
}  // namespace board

class CrateBoard : public Manager {
public:
    static CrateBoard& Instance();

    // Unconnected, the board reads as full (crates wait in the queue) of a fresh game; a debug build
    // refuses to start unconnected.
    std::function<bool()> hasFreeSlot;
    std::function<void(int level, bool isFreeBox)> landCrate;  // on the first free slot
    std::function<int()> airBoxLevel;                          // the level of the board's free crate
    std::function<int()> planeCount;                           // levels in the catalogue; 0 while unread

    bool freeSlot() const { return hasFreeSlot && hasFreeSlot(); }
    void land(int level, bool isFreeBox) const {
        if (landCrate) landCrate(level, isFreeBox);
    }
    int crateLevel() const { return airBoxLevel ? airBoxLevel() : 1; }
    int topLevel() const {
        const int n = planeCount ? planeCount() : 0;
        return n > 0 ? n : board::kTopLevel;
    }
};

}  // namespace vx
