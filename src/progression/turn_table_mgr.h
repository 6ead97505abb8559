#pragma once
// The lucky wheel's rules: which prize a roll of 0..99 gives, where the wheel stops for it, what it pays,
// and the count of video spins left (the main screen sets it back to one when its cooldown runs out).
#include <cstdint>

#include "core/manager.h"
#include "progression/reward.h"

namespace vx {

enum class TurnTableAwardType {
    None = 0,
    DoubleEarningAdd = 1,
    FourHourEarning = 2,
    FourPlane = 3,
    TwentyJewel = 4,
    FiveMultipleEarning = 5,
    OneDayEarning = 6,
};

// A spin begun, or refused: its prize (paid as it begins) and, after a video spin, the video spins left.
struct Spin {
    Refusal refusal = Refusal::None;
    TurnTableAwardType kind = TurnTableAwardType::None;
    int spinsLeft = 0;
    bool ok() const { return refusal == Refusal::None; }
};

class TurnTableMgr : public Manager {
public:
    static TurnTableMgr& Instance();

    static constexpr int kPrizeKinds = 6;
    static constexpr int kJewelPrice = 5;         // a paid spin
    static constexpr int kTwentyJewelPrize = 10;  // the gem prize pays ten, whatever its name says
    static constexpr int64_t kFourHourSeconds = 4 * 3600;
    static constexpr int64_t kOneDaySeconds = 24 * 3600;
    static constexpr float kFullTurns = 1800;  // five turns before the prize's sector
    static constexpr float kSectorDegrees = 60;

    // The prize of a roll r in 0..99; a roll outside gives None.
    static TurnTableAwardType KindForRoll(int r);
    // Five full turns and then the prize's sector: the prizes sit 60 degrees apart in kind order.
    static float StopAngle(TurnTableAwardType kind);
    // A roll of the session's random source and its prize.
    TurnTableAwardType DrawKind();

    // Video spins left ("Key_TurnTableNumber", absent reads as one; a damaged text as none, logged).
    int GetTurnTimes() const;
    // One video spin used: the count goes down by one (not below zero) and is stored; answers what is left.
    int UseVideoSpin();

    // Pays `kind` on an airfield earning `earningRate` gold a second, in one save. The boosts only raise
    // the game's notices, which the earning manager answers.
    void GrantPrize(TurnTableAwardType kind, int64_t earningRate);

    // The spins, each drawn, paid and saved in one commit on an airfield earning `earningRate` a second.
    // For kJewelPrice gems (refused with too few):
    Spin SpinForJewels(int64_t earningRate);
    // For a watched video, which uses a video spin (refused when none is left):
    Spin SpinForVideo(int64_t earningRate);
    // Free, for testing the wheel:
    Spin FreeSpin(int64_t earningRate);
};

}  // namespace vx
