#pragma once
// The two scenes of the game, built in code: the loading scene and the game scene.
#include <functional>

#include "game/launch.h"

namespace vx {

// Builds the loading scene; when its bar reaches 100 % it replaces itself with the game scene.
void buildLoadingScene(eng::World& world, const DeveloperSettings& dev, std::function<void()> onStarted);
// Builds the game scene directly (tests): Launch runs its start-up order from the next frame.
Launch& buildGameScene(eng::World& world, const DeveloperSettings& dev, std::function<void()> onStarted = {});

}  // namespace vx
