#pragma once
// Notices that one part of the game raises and another acts on, so that neither includes the other: the
// prizes that boost the airfield's earnings (the ad layer raises them under its own names), and a newly
// reached plane level, which the analytics and the ad attribution hear of through the game's start-up
// wiring; and the board's own changes, which the tasks, the tutorial and the crate queue hear of.
#include "core/crate_board.h"
#include "core/manager.h"
#include "core/signal.h"

namespace vx {

class GameNotices : public Manager {
public:
    static GameNotices& Instance();

    Signal<> turnTableAddSpeed;            // the lucky wheel's speed-up
    Signal<> turnTableFiveEarning;         // the lucky wheel's five-fold earnings
    Signal<> airDropFiveEarning;           // the air drop's five-fold earnings
    Signal<int> planeUnlocked;             // the new highest plane level
    Signal<int> planesMerged;              // two planes merged into this level (the tasks count it)
    Signal<> boardChanged;                 // a drop or a sale changed the board: queued crates may land
    Signal<int, AirBoxType> crateOrdered;  // a crate paid for: the crate queue takes it
    Signal<int> planeBought;               // a plane of this level bought (the achievements count it)
    Signal<> freeCrateEarned;              // the board earned a free crate: the crate queue lands one
};

}  // namespace vx
