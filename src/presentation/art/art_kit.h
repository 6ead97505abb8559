#pragma once
// Small shading tools the painters share: colour mixing, bevels, glints and the outlined, shaded
// "game piece" look every sprite uses.
#include <cmath>
#include <numbers>

#include "presentation/art/canvas.h"
#include "presentation/art/palette.h"

namespace vx::art {

inline constexpr int kMaxSpriteSide = 4096;

inline constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
// The point at `degrees` and distance `r` from `c` (y down, as the canvas).
inline Vec2 polar(Vec2 c, float r, float degrees) {
    return {c.x + r * std::cos(degrees * kDeg), c.y + r * std::sin(degrees * kDeg)};
}

int clampSide(int px);  // 1..kMaxSpriteSide
eng::Color mix(eng::Color a, eng::Color b, float t);
inline eng::Color lighten(eng::Color c, float t) { return mix(c, palette::White, t); }
inline eng::Color darken(eng::Color c, float t) { return mix(c, palette::Ink, t); }
inline eng::Color alpha(eng::Color c, float a) { return c.withAlpha(a); }

// A canvas of `w` x `h` pixels whose units run 0..unitsW across (aspect kept).
Canvas unitCanvas(int w, int h, float unitsW);

// Light rim on the upper-left inside edge of `p`, dark rim on the lower-right: a raised look.
void bevel(Canvas& c, const Path& p, float depth, eng::Color light, eng::Color dark);
// A four-pointed sparkle.
void glint(Canvas& c, Vec2 at, float r, eng::Color col = palette::White);
// A soft round light (additive) with a bright core.
void lamp(Canvas& c, Vec2 at, float r, eng::Color col);

enum class Shade {
    Plate,     // flat panel lit from above: light front edge, darker back
    Cylinder,  // rounded body lit from the left: dark sides, bright streak
    Dome,      // round, lit from the upper left
};

struct Tone {
    eng::Color light, base, dark, outline;
};
Tone toneOf(const palette::Hue& h);

// Outline (outside the shape), shaded fill and bevel: the finish of every game piece.
void piece(Canvas& c, const Path& p, const Tone& t, Shade shade, float outline = 2.0f,
           float bevelDepth = 1.2f);

}  // namespace vx::art
