// The lucky wheel and the sign-in calendar: the wheel's face of six coloured sectors in a gold rim with
// lamps, its hub, the pointer over it and its shadow; the heap of gems of the seventh day and the tick that
// covers a day taken.
#include <vector>

#include "presentation/art/art_kit.h"
#include "presentation/art/sprites.h"

namespace vx::art {

namespace {

using namespace palette;

const Tone kGoldTone{GoldLight, Gold, GoldDark, GoldDeep};

// A sector of the disc at (50, 50), from `from` to `to` degrees (canvas angles, clockwise from +x).
Path sector(float from, float to, float r) {
    std::vector<Vec2> pts{{50, 50}};
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i)
        pts.push_back(polar({50, 50}, r, from + (to - from) * static_cast<float>(i) / kSteps));
    return Path::polygon(pts);
}

}  // namespace

eng::Bitmap paintWheelFace(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // The rim, then the six sectors: the prize of kind k sits k - 1 sectors anticlockwise of the top.
    piece(c, Path::circle(50, 50, 48.5f), kGoldTone, Shade::Dome, 1.2f, 1.4f);
    const eng::Color colours[6] = {Orange, Gold, Blue, Purple, Green, Red};
    for (int k = 0; k < 6; ++k) {
        const float mid = -90 - 60.f * static_cast<float>(k);
        const eng::Color base = colours[k];
        c.fill(
            sector(mid - 30, mid + 30, 42),
            Paint::radial({50, 50}, 42, {{0, lighten(base, 0.55f)}, {0.7f, base}, {1, darken(base, 0.15f)}}));
    }
    // White spokes between the sectors and a lamp at the rim end of each, and between.
    for (int k = 0; k < 6; ++k) {
        const float edge = -60 - 60.f * static_cast<float>(k);
        Path spoke = Path().moveTo(50, 50).lineTo(polar({50, 50}, 42, edge).x, polar({50, 50}, 42, edge).y);
        c.stroke(spoke, 1.4f, alpha(White, 0.9f));
    }
    c.stroke(Path::circle(50, 50, 42), 1.6f, GoldDeep);
    for (int i = 0; i < 12; ++i) {
        const Vec2 at = polar({50, 50}, 45.3f, -90 + 30.f * static_cast<float>(i));
        c.fill(Path::circle(at.x, at.y, 1.9f), i % 2 ? lighten(Yellow, 0.6f) : White);
        c.fill(Path::circle(at.x, at.y, 1.0f), White);
    }
    glint(c, {28, 22}, 4, alpha(White, 0.85f));
    return c.toBitmap();
}

eng::Bitmap paintWheelHub(int size) {
    Canvas c = unitCanvas(size, size, 100);
    c.fillBlurred(Path::circle(50, 54, 38), alpha(Shadow, 0.4f), 4);
    piece(c, Path::circle(50, 50, 38), kGoldTone, Shade::Dome, 3.0f, 2.0f);
    c.fill(Path::star(50, 50, 24, 11, 5), GoldDeep);
    c.fill(Path::star(50, 48.5f, 20, 9, 5), White);
    return c.toBitmap();
}

eng::Bitmap paintWheelPointer(int w, int h) {
    Canvas c = unitCanvas(w, h, 70);
    // A gold drop whose tip points down at the sector under it, with a red jewel in its head.
    Path drop = Path()
                    .moveTo(35, 92)
                    .cubicTo(20, 62, 6, 44, 6, 30)
                    .cubicTo(6, 12, 20, 3, 35, 3)
                    .cubicTo(50, 3, 64, 12, 64, 30)
                    .cubicTo(64, 44, 50, 62, 35, 92)
                    .close();
    c.fillBlurred(drop, alpha(Shadow, 0.45f), 3, {0, 3});
    piece(c, drop, kGoldTone, Shade::Dome, 3.0f, 1.6f);
    c.fill(Path::circle(35, 30, 14),
           Paint::radial({31, 26}, 16, {{0, lighten(Red, 0.6f)}, {0.6f, Red}, {1, RedDark}}));
    glint(c, {29, 24}, 4);
    return c.toBitmap();
}

eng::Bitmap paintWheelShadow(int size) {
    Canvas c = unitCanvas(size, size, 100);
    c.fillBlurred(Path::circle(50, 50, 44), alpha(Shadow, 0.45f), 5);
    return c.toBitmap();
}

eng::Bitmap paintGemPile(int size) {
    Canvas c = unitCanvas(size, size, 100);
    c.fill(Path::ellipse(50, 88, 40, 7),
           Paint::radial({50, 88}, 40, 7, {{0, alpha(Shadow, 0.4f)}, {1, alpha(Shadow, 0)}}));
    // Five cut gems heaped up, the back ones darker.
    const struct {
        float x, y, r;
        eng::Color col;
    } gems[] = {
        {30, 64, 16, GemViolet}, {70, 64, 16, GemMagenta}, {50, 70, 19, GemBlue},
        {38, 44, 15, GemCyan},   {62, 44, 15, GemBlue},
    };
    for (const auto& g : gems) {
        Path cut = Path::polygon({{g.x - g.r, g.y - g.r * 0.3f},
                                  {g.x - g.r * 0.5f, g.y - g.r * 0.85f},
                                  {g.x + g.r * 0.5f, g.y - g.r * 0.85f},
                                  {g.x + g.r, g.y - g.r * 0.3f},
                                  {g.x, g.y + g.r}});
        piece(c, cut, Tone{lighten(g.col, 0.5f), g.col, darken(g.col, 0.3f), GemDeep}, Shade::Plate, 2.0f,
              1.0f);
        c.fill(Path::polygon({{g.x - g.r * 0.5f, g.y - g.r * 0.3f},
                              {g.x + g.r * 0.5f, g.y - g.r * 0.3f},
                              {g.x, g.y + g.r * 0.6f}}),
               alpha(White, 0.3f));
    }
    glint(c, {40, 36}, 6);
    glint(c, {72, 58}, 4, alpha(White, 0.8f));
    return c.toBitmap();
}

eng::Bitmap paintTick(int size) {
    Canvas c = unitCanvas(size, size, 100);
    Path tick = Path().moveTo(22, 52).lineTo(42, 72).lineTo(80, 30);
    c.stroke(tick, 20, GreenDark);
    c.stroke(tick, 12, Green);
    c.stroke(tick, 4, alpha(White, 0.5f));
    return c.toBitmap();
}

}  // namespace vx::art
