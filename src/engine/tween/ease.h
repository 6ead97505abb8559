#pragma once
// The standard easing curves, as functions of t in [0, 1] with f(0) = 0 and f(1) = 1.
namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic
};

float evaluate(Ease e, float t);

}  // namespace eng
