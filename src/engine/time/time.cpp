#include "engine/time/time.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Time::beginFrame(double unscaledDt) {
    if (!(unscaledDt >= 0) || !std::isfinite(unscaledDt)) unscaledDt = 0;  // NaN and infinity too
    unscaledDt_ = unscaledDt;
    dt_ = unscaledDt * timeScale_;
    time_ += dt_;
    unscaledTime_ += unscaledDt;
    ++frames_;
    accumulator_ = std::min(accumulator_ + dt_, maxAccumulated);
    fixedSteps_ = 0;
    // Sums of frame times miss 0.02 by rounding (three frames of 1/60 s): a step that is due within that
    // rounding runs now, not one frame late.
    constexpr double rounding = 1e-9;
    while (accumulator_ >= fixedDeltaTime - rounding && fixedSteps_ < maxStepsPerFrame) {
        accumulator_ -= fixedDeltaTime;
        ++fixedSteps_;
    }
}

}  // namespace eng
