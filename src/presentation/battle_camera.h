#pragma once
// The battle's camera, its shake and its scrolling background. The battle only announces a shake
// (BattleNotices::cameraShake); these components answer it and say where the picture sits.
#include <string>
#include <vector>

#include "core/published.h"
#include "core/signal.h"
#include "engine/render/world_camera.h"
#include "engine/scene/behaviour.h"

namespace eng {
class Random;
}

namespace vx {

// The battle camera: the 720 x 1280 screen shows world x -9.6 .. 9.6 and y -20 .. 14. A shake offsets the
// viewport by a fresh random fraction of the screen every frame until its time runs out.
class CameraBehavior final : public Published<CameraBehavior> {
public:
    eng::OrthoCamera camera{0, -3.f, 34.f};
    float BaseVibrateAmplitude = 0.01f;
    float CurrentVibrateCoeff = 1;
    float VibrationTimer = 0;
    bool IsVibrating = false;
    float speed = 10;  // kept for the scene's settings; nothing reads it

    // Starts a shake; one already running is replaced (coefficient and time).
    void VibrateCamera(float VibrateCoeff, float VibrateSeconds);
    // One frame of the shake: `dt` scaled seconds, `random` for the two offsets.
    void step(float dt, eng::Random& random);

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    Subscription shake_;
};

// Picks the battle's background among `bgLists` when a battle is set up; the developer key P steps on.
class EnvironmentSetting final : public Published<EnvironmentSetting> {
public:
    std::vector<std::string> bgLists{"battle_bg_0", "battle_bg_1", "battle_bg_2", "battle_bg_3"};
    int currentEnvIndex = 0;
    int timer = 0;
    int shown = 0;  // the background now active

    void InitEnvironment();
    void SetEnvironment();
    // The sprite of the active background; empty when the list is empty.
    std::string current() const;

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    Subscription started_;
};

// A surface whose texture drifts: the offset grows by speed x frame time and jumps back to the lower
// bound once past the upper one. With a whole-number range the picture tiles without a seam.
class background final : public eng::Behaviour {
public:
    float HorSpeed = 1, VerSpeed = 1;
    float HorMin = 1, HorMax = 2;
    float VerMin = 1, VerMax = 2;
    float offsetX = 1, offsetY = 1;  // the texture offset, in whole textures

    void step(float dt);
    // Canvas rows of the tiles that cover a screen of `screenH` at the current offset: the picture moves
    // down as the offset grows. Two tiles, the first at or above the top edge.
    void tileTops(float screenH, float& first, float& second) const;

protected:
    void lateUpdate() override;
};

}  // namespace vx
