/*
 * Turns a plane level into a set of colours and effects, then draws aircraft parts with it in a
 * 100-unit box mirrored about x = 50. Some methods only build a path, which the caller passes on
 * to be painted or striped; the others paint straight onto the canvas, so call order decides what
 * covers what. The shop holds the canvas and the look by reference, so both must outlive it.
 * Shadow and aura come last, because they are derived from what is already painted.
 */
#include "presentation/art/plane_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx::art {

using namespace palette;

// Levels outside 1..40 are clamped, then split into bands of five: level 33 gives band 6, step 2.
// Liveries repeat once the list runs out.
PlaneLook PlaneLook::forLevel(int level) {
    PlaneLook k;
    k.level = std::clamp(level, 1, 40);
    k.band = (k.level - 1) / 5;
    k.step = (k.level - 1) % 5;
    const size_t hue = static_cast<size_t>(k.level - 1) % Liveries.size();
    const Hue& h = Liveries[hue];
    k.body = toneOf(h);
    k.accent = toneOf(Liveries[(hue + 4) % Liveries.size()]);
    if (k.band == 6) {
        // The stealth family wears gunmetal with its livery only in the trim.
        k.body = {mix(h.light, SteelLight, 0.3f), mix(h.base, SteelDark, 0.45f), mix(h.dark, Ink, 0.5f),
                  mix(Ink, Shadow, 0.4f)};
        // Replaces the accent picked four liveries further on, so the level's own hue still shows
        // on this band.
        k.accent = toneOf(h);
    }
    k.goldTrim = k.level >= 21;
    k.trim = k.goldTrim ? Gold : alpha(White, 0.8f);
    if (k.level >= 31) {
        // Level 31 starts at 0.4 and level 40 reaches 0.985. Below 31 the glow stays 0, which
        // switches the aura off in finish().
        k.glow = std::min(1.0f, 0.4f + 0.065f * static_cast<float>(k.level - 31));
        k.glowColor = k.band == 7 ? GoldLight : h.light;
    }
    return k;
}

Path PlaneShop::fuselage(float noseY, float tailY, float halfW, float widestY, float tailHalf,
                         float bluntness) const {
    float b = std::clamp(bluntness, 0.0f, 1.0f);
    Path h;
    h.moveTo(kAxis, noseY);
    // Both curves meet at the widest point with vertical tangents, so the side has no kink there.
    // Bluntness moves the first control point outwards and lengthens the second handle from 0.25
    // to 0.65 of the nose section.
    h.cubicTo(kAxis + halfW * b, noseY, kAxis + halfW, widestY - (widestY - noseY) * (0.25f + 0.4f * b),
              kAxis + halfW, widestY);
    h.cubicTo(kAxis + halfW, widestY + (tailY - widestY) * 0.45f, kAxis + tailHalf,
              tailY - (tailY - widestY) * 0.2f, kAxis + tailHalf, tailY);
    h.lineTo(kAxis, tailY);
    return h.closedWithMirrorX(kAxis);
}

// The x values are offsets from the axis, unlike the absolute positions that trimLine() and
// wingLights() take. Only the two tip corners are rounded; the roots stay sharp.
Path PlaneShop::surfaces(Vec2 rootFront, Vec2 tipFront, Vec2 tipBack, Vec2 rootBack, float round) const {
    auto at = [](Vec2 v) { return Vec2{kAxis + v.x, v.y}; };
    Path right =
        Path::roundedPolygon({at(rootFront), at(tipFront), at(tipBack), at(rootBack)}, {0, round, round, 0});
    return right.withMirrorX(kAxis);
}

void PlaneShop::part(const Path& p, const Tone& t, Shade shade, float outline) {
    piece(c_, p, t, shade, outline, 1.1f);
}

void PlaneShop::canopy(Vec2 o, float rx, float ry) {
    Path glass = Path::ellipse(o.x, o.y, rx, ry);
    bool lit = look_.step == 4 || look_.glow > 0;
    if (lit) c_.fillBlurred(glass, alpha(GlassLight, 0.9f), 3.0f);
    Color deep = look_.band == 6 ? mix(GoldDeep, Ink, 0.4f) : Glass;
    Color shine = look_.band == 6 ? GoldLight : GlassLight;
    // Stroked before the fill, which then hides the inner half of the line.
    c_.stroke(glass, 2.2f, look_.body.outline);
    c_.fill(glass, Paint::radial({o.x - rx * 0.3f, o.y - ry * 0.45f}, std::max(rx, ry) * 1.4f,
                                 {{0, shine}, {0.4f, mix(deep, shine, lit ? 0.55f : 0.3f)}, {1, deep}}));
    c_.fill(Path::ellipse(o.x - rx * 0.35f, o.y - ry * 0.35f, rx * 0.3f, ry * 0.42f), alpha(White, 0.75f));
    c_.stroke(Path().moveTo(o.x - rx * 0.9f, o.y + ry * 0.25f).lineTo(o.x + rx * 0.9f, o.y + ry * 0.25f),
              0.7f, alpha(look_.body.outline, 0.6f));
}

void PlaneShop::propeller(Vec2 hub, float radius, int blades) {
    c_.fill(Path::ellipse(hub.x, hub.y, radius, radius * 0.17f),
            Paint::radial(hub, radius, radius * 0.17f,
                          {{0, alpha(White, 0.55f)}, {0.7f, alpha(White, 0.3f)}, {1, alpha(White, 0)}}));
    Color blade = mix(Ink, SteelDark, 0.3f);
    for (int i = 0; i < blades; ++i) {
        float a = (static_cast<float>(i) * 360.0f / static_cast<float>(blades) + 25.0f) *
                  std::numbers::pi_v<float> / 180;
        // The disc is seen nearly edge-on, so a blade's length shrinks with the cosine of its
        // angle. With 3 blades the angles are 25, 145 and 265 degrees; the last has a cosine of
        // about -0.09 and is skipped as too short.
        float len = radius * std::fabs(std::cos(a));
        if (len < radius * 0.2f) continue;
        float side = std::cos(a) < 0 ? -1.0f : 1.0f;
        c_.save();
        c_.translate(hub.x + side * len * 0.5f, hub.y + std::sin(a) * radius * 0.08f);
        c_.rotate(side * 6.0f);
        c_.fill(Path::ellipse(0, 0, len * 0.5f, radius * 0.085f), alpha(blade, 0.85f));
        c_.restore();
    }
    Path spinner = Path::circle(hub.x, hub.y, radius * 0.22f);
    piece(c_, spinner, toneOf({SteelLight, Steel, SteelDark}), Shade::Dome, 0.8f, 0.4f);
}

void PlaneShop::jetFlame(Vec2 nozzle, float r, float length) {
    // Bands 6 and up begin at level 31, so glowColor has been set whenever it is used here.
    Color hot = look_.band >= 6 ? look_.glowColor : Yellow;
    Color warm = look_.band >= 6 ? look_.accent.base : Orange;
    c_.save();
    c_.setBlend(Blend::Add);
    c_.fill(Path::ellipse(nozzle.x, nozzle.y + length * 0.5f, r * 1.1f, length * 0.6f),
            Paint::radial(nozzle, r * 1.1f, length * 1.1f,
                          {{0, White}, {0.25f, hot}, {0.6f, alpha(warm, 0.7f)}, {1, alpha(warm, 0)}}));
    c_.restore();
    c_.fill(Path::ellipse(nozzle.x, nozzle.y, r, r * 0.45f), mix(Ink, SteelDark, 0.3f));
    c_.fill(Path::ellipse(nozzle.x, nozzle.y, r * 0.6f, r * 0.25f), alpha(lighten(hot, 0.5f), 0.9f));
}

void PlaneShop::intake(Vec2 at, float rx, float ry) {
    c_.mirrored(kAxis, [&](Canvas& c) {
        Path p = Path::ellipse(at.x, at.y, rx, ry);
        c.stroke(p, 1.2f, alpha(look_.body.outline, 0.8f));
        c.fill(p, Paint::radial({at.x, at.y + ry * 0.3f}, std::max(rx, ry), {{0, Shadow}, {1, TarmacDark}}));
    });
}

void PlaneShop::stripe(const Path& pair, float from, float to, Color col) {
    BoxF b = pair.bounds();
    c_.save();
    // The clip trims the band to the surfaces' slanted edges, so the rectangle may overshoot by a
    // unit at both ends. It must stay between save and restore, or later parts would be cut too.
    c_.clip(pair);
    Path band = Path::rect(kAxis + from, b.y0 - 1, to - from, b.y1 - b.y0 + 2).withMirrorX(kAxis);
    c_.fill(band, Paint::linear({0, b.y0}, {0, b.y1},
                                {{0, lighten(col, 0.35f)}, {0.5f, col}, {1, darken(col, 0.3f)}}));
    c_.restore();
}

void PlaneShop::roundel(Vec2 rc, float r) {
    c_.mirrored(kAxis, [&](Canvas& c) {
        c.fill(Path::circle(rc.x, rc.y, r + 0.6f), alpha(look_.body.outline, 0.5f));
        c.fill(Path::circle(rc.x, rc.y, r), White);
        c.fill(Path::circle(rc.x, rc.y, r * 0.68f), look_.accent.base);
        c.fill(Path::star(rc.x, rc.y, r * 0.55f, r * 0.23f, 5), White);
    });
}

void PlaneShop::wingLights(Vec2 tip, float r) {
    // The tip is the right-hand one in absolute units: x = 92 puts the red lamp at 8. Nose up,
    // this matches the aviation rule of red to port, green to starboard.
    lamp(c_, {2 * kAxis - tip.x, tip.y}, r, LightRed);
    lamp(c_, tip, r, LightGreen);
}

Path PlaneShop::mirror(const std::vector<Vec2>& right) const {
    Path p;
    if (right.empty()) return p;
    p.moveTo(right[0]);
    for (size_t i = 1; i < right.size(); ++i) p.lineTo(right[i]);
    // The reflection is added as a separate subpath, so no line joins the two halves across the
    // axis.
    p.add(p.transformed(Affine::mirrorX(kAxis)));
    return p;
}

void PlaneShop::trimLine(const std::vector<Vec2>& right, float width, Color col) {
    c_.stroke(mirror(right), width, col);
}

void PlaneShop::panelLine(const std::vector<Vec2>& right, float a) {
    c_.stroke(mirror(right), 0.6f, alpha(look_.body.outline, a), LineCap::Butt);
}

void PlaneShop::starBadge(Vec2 at, float r) {
    Path s = Path::star(at.x, at.y, r, r * 0.45f, 5);
    piece(c_, s, toneOf({GoldLight, Gold, GoldDark}), Shade::Dome, 0.7f, 0.5f);
}

// Call once all parts are painted; the layers go behind the existing picture, and anything drawn
// afterwards casts no shadow.
void PlaneShop::finish() {
    std::vector<Canvas::SoftLayer> layers;
    if (look_.glow > 0) {
        // A thickened blur of the whole plane: the aura reaches well past the outline.
        layers.push_back({alpha(look_.glowColor, 0.9f * look_.glow), 4.0f, {}, 1.6f + 0.8f * look_.glow});
    }
    layers.push_back({alpha(Shadow, 0.32f), 2.0f, {2.2f, 4.0f}, 1});
    c_.shadowBehind(layers);
}

}  // namespace vx::art
