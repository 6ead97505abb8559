#include "presentation/battle_camera.h"

#include <cmath>

#include "core/battle_notices.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace vx {

void CameraBehavior::awake() {
    Published::awake();
    shake_ = BattleNotices::Instance().cameraShake.subscribe(
        [this](float coeff, float seconds) { VibrateCamera(coeff, seconds); });
}

void CameraBehavior::onDestroy() {
    shake_.reset();
    Published::onDestroy();
}

void CameraBehavior::VibrateCamera(float VibrateCoeff, float VibrateSeconds) {
    // A bad value from the battle must not throw the picture off the screen.
    if (!std::isfinite(VibrateCoeff) || !std::isfinite(VibrateSeconds) || VibrateSeconds <= 0) return;
    CurrentVibrateCoeff = VibrateCoeff;
    VibrationTimer = VibrateSeconds;
    IsVibrating = true;
}

void CameraBehavior::step(float dt, eng::Random& random) {
    if (!IsVibrating) return;
    const float a = BaseVibrateAmplitude * CurrentVibrateCoeff;
    camera.viewportX = a * (random.value() - 0.5f);
    camera.viewportY = a * (random.value() - 0.5f);
    VibrationTimer -= dt;
    if (VibrationTimer <= 0) {
        IsVibrating = false;
        VibrationTimer = 0;
        // The last random offset must be undone, or the picture would stay off centre after the
        // shake.
        camera.viewportX = camera.viewportY = 0;
    }
}

void CameraBehavior::update() { step(time().deltaTime(), world().lookRandom()); }

void EnvironmentSetting::awake() {
    Published::awake();
    started_ = BattleNotices::Instance().battleStarted.subscribe([this] { InitEnvironment(); });
}

void EnvironmentSetting::onDestroy() {
    started_.reset();
    Published::onDestroy();
}

void EnvironmentSetting::InitEnvironment() {
    if (bgLists.empty()) return;
    currentEnvIndex = world().lookRandom().range(0, static_cast<int>(bgLists.size()));
    SetEnvironment();
}

void EnvironmentSetting::SetEnvironment() {
    if (bgLists.empty()) return;
    const int n = static_cast<int>(bgLists.size());
    // The double remainder keeps the result in 0 to n - 1 even for a negative index: -1 with four
    // backgrounds gives 3.
    shown = ((currentEnvIndex % n) + n) % n;
    if (timer % 3 == 0) ++currentEnvIndex;
    ++timer;
}

std::string EnvironmentSetting::current() const {
    if (bgLists.empty()) return {};
    const int n = static_cast<int>(bgLists.size());
    return bgLists[static_cast<size_t>(((shown % n) + n) % n)];
}

void EnvironmentSetting::update() {
    if (world().input().keyDown(eng::Key::P)) SetEnvironment();
}

void background::step(float dt) {
    offsetX = offsetX <= HorMax ? offsetX + dt * HorSpeed : HorMin;
    offsetY = offsetY <= VerMax ? offsetY + dt * VerSpeed : VerMin;
}

void background::tileTops(float screenH, float& first, float& second) const {
    const float frac = offsetY - std::floor(offsetY);
    // For example, offset 1.25 on a 1280 screen gives tops at -960 and 320.
    first = frac * screenH - screenH;
    second = first + screenH;
}

void background::lateUpdate() { step(time().deltaTime()); }

}  // namespace vx
