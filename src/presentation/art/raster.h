#pragma once
// The canvas's inner machinery: coverage of flattened outlines, stroke outlines and blur.
// Coverage is exact across each pixel horizontally and sampled on kSubRows lines vertically.
#include <cmath>
#include <functional>
#include <vector>

#include "presentation/art/path.h"

namespace vx::art {

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };

inline constexpr int kSubRows = 8;

// Pixel index of a coordinate, safe for coordinates far outside any canvas (and 0 for NaN).
inline int pixelIndex(float v) {
    constexpr float kFar = 1e8f;
    if (std::isnan(v)) return 0;
    return static_cast<int>(v < -kFar ? -kFar : v > kFar ? kFar : v);
}

// Called once per pixel row that the outline touches, with coverage (0..1, already clamped) for the
// pixels x0..x1 inclusive: cov[0] belongs to x0.
using CoverageRow = std::function<void(int y, int x0, int x1, const float* cov)>;

// Rasterises closed polylines (device pixels) inside the box [0,width) x [0,height).
void rasterize(const std::vector<Polyline>& outline, FillRule rule, int width, int height,
               const CoverageRow& row);

// Closed outlines whose union under the non-zero rule is the stroke of `lines`.
std::vector<Polyline> strokeOutline(const std::vector<Polyline>& lines, float halfWidth, LineCap cap);

// Three box passes (close to a Gaussian) over a width x height alpha mask, in place; radius in pixels.
void blurMask(std::vector<float>& mask, int width, int height, float radius);

}  // namespace vx::art
