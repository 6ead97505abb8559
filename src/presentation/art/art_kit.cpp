/*
 * Builds a raised, glossy look out of plain canvas fills. A painter usually starts from a canvas
 * in its own units, derives a tone from a palette hue and hands shapes to piece, which lays
 * outline, gradient and bevel over one another in that order. The helpers hold no state of their
 * own; those that change the canvas's clip or blend mode put it back before they return.
 */
#include "presentation/art/art_kit.h"

#include <algorithm>
#include <cmath>

namespace vx::art {

int clampSide(int px) { return std::clamp(px, 1, kMaxSpriteSide); }

eng::Color mix(eng::Color a, eng::Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](uint8_t x, uint8_t y) {
        // The added 0.5 rounds to the nearest byte instead of cutting down: halfway from 0 to 255
        // gives 128.
        return static_cast<uint8_t>(static_cast<float>(x) +
                                    (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Canvas unitCanvas(int w, int h, float unitsW) {
    Canvas c(clampSide(w), clampSide(h));
    // The scale comes from the clamped width, so 0..unitsW still spans the canvas when the
    // requested size was out of range. The lower bound keeps a zero unitsW from dividing by zero.
    float s = static_cast<float>(c.width()) / std::max(unitsW, 1e-3f);
    c.scale(s, s);
    return c;
}

void bevel(Canvas& c, const Path& p, float depth, eng::Color light, eng::Color dark) {
    if (p.bounds().empty() || depth <= 0) return;
    // The shape minus itself moved down-right leaves a crescent along the upper-left edge, and the other
    // way round for the lower-right. Clipping (not even-odd tricks) keeps shapes made of overlapping
    // pieces whole.
    c.save();
    c.clip(p);
    // The inner save drops the first cut-out again, so the dark rim is cut from the whole shape
    // and not from the light crescent.
    c.save();
    c.clipOut(p.transformed(Affine::translation(depth * 0.7f, depth)));
    c.fill(p, light);
    c.restore();
    c.clipOut(p.transformed(Affine::translation(-depth * 0.7f, -depth)));
    c.fill(p, dark);
    c.restore();
}

void glint(Canvas& c, Vec2 at, float r, eng::Color col) {
    float k = r * 0.16f;
    Path star = Path::polygon({{at.x, at.y - r},
                               {at.x + k, at.y - k},
                               {at.x + r, at.y},
                               {at.x + k, at.y + k},
                               {at.x, at.y + r},
                               {at.x - k, at.y + k},
                               {at.x - r, at.y},
                               {at.x - k, at.y - k}});
    c.fill(Path::circle(at.x, at.y, r * 0.45f),
           Paint::radial(at, r * 0.45f, {{0, alpha(col, 0.8f)}, {1, alpha(col, 0)}}));
    c.fill(star, col);
}

void lamp(Canvas& c, Vec2 at, float r, eng::Color col) {
    c.save();
    // Additive blending is for the halo alone; the restore below brings back the caller's mode
    // before the solid core is painted.
    c.setBlend(Blend::Add);
    c.fill(
        Path::circle(at.x, at.y, r * 2.4f),
        Paint::radial(at, r * 2.4f, {{0, alpha(col, 0.7f)}, {0.4f, alpha(col, 0.25f)}, {1, alpha(col, 0)}}));
    c.restore();
    c.fill(Path::circle(at.x, at.y, r),
           Paint::radial({at.x - r * 0.3f, at.y - r * 0.3f}, r * 1.2f,
                         {{0, palette::White}, {0.5f, lighten(col, 0.4f)}, {1, col}}));
}

Tone toneOf(const palette::Hue& h) { return {h.light, h.base, h.dark, mix(h.dark, palette::Ink, 0.55f)}; }

void piece(Canvas& c, const Path& p, const Tone& t, Shade shade, float outline, float bevelDepth) {
    BoxF b = p.bounds();
    if (b.empty()) return;
    // A stroke is centred on the edge, so it is drawn at twice the wanted width and before the
    // fill, which then covers its inner half.
    if (outline > 0) c.stroke(p, outline * 2, t.outline);
    float w = b.x1 - b.x0, h = b.y1 - b.y0;
    switch (shade) {
        case Shade::Plate:
            c.fill(p, Paint::linear({0, b.y0}, {0, b.y1}, {{0, t.light}, {0.45f, t.base}, {1, t.dark}}));
            break;
        case Shade::Cylinder:
            c.fill(p, Paint::linear({b.x0, 0}, {b.x1, 0},
                                    {{0, t.dark}, {0.3f, t.light}, {0.55f, t.base}, {1, t.dark}}));
            break;
        case Shade::Dome:
            c.fill(p, Paint::radial({b.x0 + w * 0.38f, b.y0 + h * 0.32f}, std::max(w, h) * 0.8f,
                                    {{0, t.light}, {0.55f, t.base}, {1, t.dark}}));
            break;
    }
    bevel(c, p, bevelDepth, alpha(palette::White, 0.5f), alpha(t.dark, 0.55f));
}

}  // namespace vx::art
