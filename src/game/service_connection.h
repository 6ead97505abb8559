#pragma once
// What the subsystems ask of each other, connected once per game scene: the game values and notices the
// services read, the board's answers to the air-box queue, and the developer's ad check panel.
#include <string>

#include "engine/scene/scene_object.h"

namespace vx {

class UIMgr;

// The board answers the air-box queue; a new plane level reaches the analytics and the ad attribution;
// the air drop's four-plane prize lands as crates; the battle's sounds, music and vibrations reach the sound
// system and the native bridge (vibration gated by the player's switch). Before anything of the scene is
// built.
void connectSubsystems();
// The services' game values and notices, and the developer's ad check panel over the main window.
void connectServices(eng::SceneObject& uiRoot, eng::SceneObject& mainWindow, UIMgr& mgr,
                     const std::string& version);

}  // namespace vx
