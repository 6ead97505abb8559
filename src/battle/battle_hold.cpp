#include "battle/battle_hold.h"

#include "battle/scene_manager.h"
#include "core/game_session.h"
#include "engine/scene/world.h"

namespace vx {

void BattleHold::onApplicationPause(bool paused) {
    paused_ = paused;
    apply();
}

void BattleHold::onApplicationFocus(bool focused) {
    unfocused_ = !focused;
    apply();
}

void BattleHold::onDisable() {
    // The battle field switched off while held (the player went home): the clock must not stay stopped.
    paused_ = unfocused_ = false;
    apply();
}

void BattleHold::apply() {
    const bool away = paused_ || unfocused_;
    if (away && !holding_ && SceneManager::Instance().isPlaying) {
        holding_ = true;
        time().setTimeScale(0);
        Debugger::Log("The battle holds while the game is away");
    } else if (!away && holding_) {
        holding_ = false;
        time().setTimeScale(1);
        Debugger::Log("The battle goes on, the finger lifted");
    }
}

}  // namespace vx
