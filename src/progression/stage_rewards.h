#pragma once
// What a stage pays. A won stage: every fifth (a boss stage) its jewels and a box key, the others the
// three-card pick; the video triples the jewels, with the key, on any stage. A lost stage: a gift by how
// far the bar got. A stage left before its end pays nothing. Each command is one save together with the
// way home that the caller hands it (the battle cleared, the airfield shown), run first.
#include <cstdint>
#include <functional>
#include <vector>

#include "progression/draw_card_mgr.h"
#include "progression/reward.h"

namespace vx {

class StageRewards {
public:
    static constexpr int kVideoMultiple = 3;

    static bool IsBossStage(int stage) { return stage % 5 == 0; }
    // The jewels of a boss stage: two for every five stages, and never none (a prize offered three times
    // over is never three times nothing).
    static int64_t BossJewels(int stage);

    // Collects won stage `stage` by its button (`multiple` 1: a boss stage pays its jewels and a key, the
    // others nothing more) or by the video (`multiple` kVideoMultiple: that many times the jewels, and a
    // key).
    static Reward CollectWin(int stage, int multiple, const std::function<void()>& wayHome);
    // The pick of won stage `stage`, in a random order; none after a boss stage.
    static std::vector<CardInfo> DealCards(int stage);
    // Turned cards of the pick: their prizes in one save.
    static Reward PayCards(const std::vector<CardInfo>& cards);

    // The gift of a lost stage whose bar got to `fill`, for a percent roll `r` (0..99): the coins of the
    // current plane box up to half way, then two jewels or a key, the key likelier past four fifths.
    static Prize DefeatPrize(float fill, int r, int64_t goldPrize);
    // The same with a roll of the session's random source.
    static Prize DrawDefeatPrize(float fill, int64_t goldPrize);
    static Reward CollectDefeat(const Prize& prize, const std::function<void()>& wayHome);

    // A stage left before its end: nothing paid, the way home in one save.
    static void Leave(const std::function<void()>& wayHome);
};

}  // namespace vx
