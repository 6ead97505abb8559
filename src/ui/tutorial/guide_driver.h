#pragma once
// The control a step of the first-run tutorial points at (the battle button, the buy button, the board).
// While its step is the current one it is lifted over the guidance tip's dim cover, so it stays bright
// and is the one thing the player can press, and the tip's hand finds it as the target driver.
#include <optional>

#include "core/signal.h"
#include "engine/ui/ui.h"
#include "progression/guide_mgr.h"

namespace vx {

class GuideDriver final : public eng::Behaviour {
public:
    // Over the cover (order 0) and the explanation panel, under the hand.
    static constexpr int kLiftedOrder = 10;

    GuideStep curGuideState = GuideStep::One_FirstPlayGame;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool lifted() const { return lifted_; }

private:
    void OnGuideEvent(GuideStep step);
    void lift();
    void drop();

    Subscription guideSub_;
    bool lifted_ = false;
    // What the control carried before its first lift (nothing: it took its parents' band and order).
    std::optional<int> ownBand_, ownOrder_;
    bool ownKnown_ = false;
};

}  // namespace vx
