#pragma once
// Holds the battle still while the game is away (minimised, out of focus, in the background): nothing
// may happen that the player cannot see. The pointer is let go as the game leaves (the input does that),
// so the battle comes back in slow motion with "Touch to fight" and goes on at the player's next press.
#include "core/published.h"

namespace vx {

class BattleHold final : public eng::Behaviour {
public:
    bool holding() const { return holding_; }

protected:
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;
    void onDisable() override;

private:
    void apply();

    bool paused_ = false, unfocused_ = false, holding_ = false;
};

}  // namespace vx
