// The nine-box draw: the closed mystery box, the tiles a prize shows on once its box is open (a plain
// one and the grand one of the top prize) and the burst of light when a box opens.
#include <cmath>
#include <numbers>

#include "presentation/art/art_kit.h"
#include "presentation/art/sprites.h"

namespace vx::art {

namespace {

using namespace palette;

constexpr float kPi = std::numbers::pi_v<float>;

const Tone kGoldTone{GoldLight, Gold, GoldDark, GoldDeep};

// A wedge of a sunburst from the centre (50, 50), `from` to `to` degrees.
Path ray(float from, float to, float r) {
    auto at = [r](float deg) {
        const float a = deg * kPi / 180;
        return Vec2{50 + r * std::cos(a), 50 + r * std::sin(a)};
    };
    return Path::polygon({{50, 50}, at(from), at(to)});
}

}  // namespace

eng::Bitmap paintDrawBox(int size) {
    Canvas c = unitCanvas(size, size, 100);
    c.fill(Path::ellipse(50, 91, 38, 6),
           Paint::radial({50, 91}, 38, 6, {{0, alpha(Shadow, 0.4f)}, {1, alpha(Shadow, 0)}}));
    const Hue& violet = Liveries[7];
    const Tone body{violet.light, violet.base, violet.dark, mix(violet.dark, Ink, 0.5f)};
    // The box under its lid, the lid a little wider.
    Path box = Path::roundedRect(16, 44, 68, 44, 5);
    Path lid = Path::roundedRect(11, 32, 78, 16, 5);
    piece(c, box, body, Shade::Plate, 3.0f, 1.6f);
    c.fill(Path::rect(16, 48, 68, 5), alpha(Shadow, 0.25f));  // the lid's shadow on the box
    piece(c, lid, body, Shade::Dome, 3.0f, 1.6f);
    // The gold ribbon, across lid and box, and its bow.
    piece(c, Path::rect(44, 32, 12, 56), kGoldTone, Shade::Cylinder, 1.2f, 0.8f);
    Path loopL = Path().moveTo(50, 31).cubicTo(30, 6, 18, 26, 34, 31).close();
    Path loopR = Path().moveTo(50, 31).cubicTo(70, 6, 82, 26, 66, 31).close();
    piece(c, loopL, kGoldTone, Shade::Dome, 1.6f, 1.0f);
    piece(c, loopR, kGoldTone, Shade::Dome, 1.6f, 1.0f);
    piece(c, Path::roundedRect(44, 25, 12, 10, 3), kGoldTone, Shade::Dome, 1.4f, 0.8f);
    // A question mark on each side of the ribbon: what is inside is a surprise.
    for (float x : {30.0f, 70.0f}) {
        Path q;
        q.moveTo(x - 5, 60).cubicTo(x - 5, 52, x + 6, 52, x + 6, 59).cubicTo(x + 6, 64, x, 64, x, 70);
        c.stroke(q, 6.5f, mix(violet.dark, Ink, 0.5f));
        c.stroke(q, 3.6f, White);
        c.fill(Path::circle(x, 78, 3.2f), mix(violet.dark, Ink, 0.5f));
        c.fill(Path::circle(x, 78, 2.0f), White);
    }
    glint(c, {20, 36}, 6, alpha(White, 0.9f));
    glint(c, {78, 52}, 4, alpha(White, 0.7f));
    return c.toBitmap();
}

eng::Bitmap paintPrizeTile(int size, bool top) {
    Canvas c = unitCanvas(size, size, 100);
    Path tile = Path::roundedRect(6, 6, 88, 88, 16);
    c.fillBlurred(tile, alpha(Shadow, 0.35f), 3, {0, 3});
    if (!top) {
        // An ordinary prize: a light, quiet tile.
        c.stroke(tile, 4, mix(SkyMid, Ink, 0.35f));
        c.fill(tile,
               Paint::radial({50, 42}, 62, {{0, White}, {0.6f, lighten(SkyLight, 0.4f)}, {1, SkyLight}}));
        bevel(c, tile, 2, alpha(White, 0.7f), alpha(SkyMid, 0.4f));
        return c.toBitmap();
    }
    // The top prize: gold, with a sunburst behind it and stars on its rim.
    c.stroke(tile, 5, GoldDeep);
    c.fill(tile, Paint::radial({50, 50}, 60, {{0, GoldLight}, {0.55f, Gold}, {1, GoldDark}}));
    c.save();
    c.clip(tile);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30;
        c.fill(ray(a, a + 14, 80), alpha(White, 0.28f));
    }
    c.fill(Path::circle(50, 50, 30),
           Paint::radial({50, 50}, 30, {{0, alpha(White, 0.75f)}, {1, alpha(White, 0)}}));
    c.restore();
    bevel(c, tile, 2.5f, alpha(White, 0.75f), alpha(GoldDeep, 0.5f));
    for (Vec2 at : {Vec2{16, 16}, Vec2{84, 16}, Vec2{16, 84}, Vec2{84, 84}}) {
        c.fill(Path::star(at.x, at.y, 7, 3, 5), GoldDeep);
        c.fill(Path::star(at.x, at.y - 0.6f, 5.5f, 2.3f, 5), White);
    }
    return c.toBitmap();
}

eng::Bitmap paintBurst(int size) {
    Canvas c = unitCanvas(size, size, 100);
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 22.5f;
        const float len = i % 2 ? 38 : 50;
        c.fill(
            ray(a - 4, a + 4, len),
            Paint::radial({50, 50}, len, {{0, GoldLight}, {0.55f, alpha(Gold, 0.85f)}, {1, alpha(Gold, 0)}}));
    }
    c.fill(
        Path::circle(50, 50, 26),
        Paint::radial({50, 50}, 26, {{0, White}, {0.5f, alpha(GoldLight, 0.8f)}, {1, alpha(GoldLight, 0)}}));
    for (int i = 0; i < 8; ++i) {
        const float a = (static_cast<float>(i) * 45 + 20) * kPi / 180;
        const float r = i % 2 ? 42 : 32;
        glint(c, {50 + r * std::cos(a), 50 + r * std::sin(a)}, i % 2 ? 5 : 7);
    }
    return c.toBitmap();
}

}  // namespace vx::art
