#pragma once
// Frame time. Game rules use the scaled delta (`deltaTime`), so slowing the battle or pausing it with
// `timeScale` slows everything that should slow; user-interface waits use the unscaled clock.
#include <cstdint>

namespace eng {

class Time {
public:
    static constexpr double fixedDeltaTime = 0.02;  // 50 Hz
    static constexpr double maxAccumulated = 0.25;  // never more than this much fixed time owed
    static constexpr int maxStepsPerFrame = 4;      // so a slow frame cannot snowball (no spiral of death)

    // Starts a frame that lasted `unscaledDt` seconds of real (or simulated) time.
    void beginFrame(double unscaledDt);
    // How many fixed steps this frame runs; each step is fixedDeltaTime of scaled time.
    int fixedSteps() const { return fixedSteps_; }

    float deltaTime() const { return static_cast<float>(dt_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDt_); }
    double time() const { return time_; }  // scaled seconds since start
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return static_cast<float>(timeScale_); }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frames_; }

private:
    double dt_ = 0, unscaledDt_ = 0, time_ = 0, unscaledTime_ = 0, timeScale_ = 1, accumulator_ = 0;
    int fixedSteps_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace eng
