// The shots of the craft and its wing weapons, their sparks, the luck box and the buff icons.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "presentation/art/art_kit.h"
#include "presentation/art/battle_sprites.h"

namespace vx::art {

namespace {

using namespace palette;

// The colour of the craft's shots, band by band: warm at first, hotter and richer later.
constexpr std::array<eng::Color, kBulletBands> kBandColors{
    rgb(0xFFD93D), rgb(0xFF9F1C), rgb(0x6BFF6B), rgb(0x4DF2FF),
    rgb(0x3A8CFF), rgb(0xB57BFF), rgb(0xFF5AC8), rgb(0xFFC93C),
};

// A glowing energy shape: a wide soft halo, a coloured body and a white-hot core.
void energy(Canvas& c, const Path& body, const Path& core, eng::Color col, float halo) {
    c.fillBlurred(body, alpha(col, 0.8f), halo, {}, halo * 0.3f);
    c.fill(body, col);
    c.fillBlurred(core, alpha(White, 0.8f), halo * 0.25f);
    c.fill(core, White);
}

Path capsule(float cx, float top, float bottom, float w) {
    return Path::roundedRect(cx - w / 2, top, w, bottom - top, w / 2);
}

// A bolt with a pointed nose, rounded tail.
Path bolt(float cx, float top, float bottom, float w) {
    return Path::symmetric(
        {{cx, top}, {cx + w / 2, top + w * 1.2f}, {cx + w / 2, bottom - w / 2}, {cx, bottom}}, cx,
        {0, w * 0.3f, w * 0.5f, 0});
}

// A round badge that every buff icon stands on, in the buff's own colour.
void badge(Canvas& c, const palette::Hue& hue) {
    Tone t = toneOf(hue);
    Path disc = Path::circle(50, 50, 42);
    c.fillBlurred(disc, alpha(Shadow, 0.4f), 3, {0, 3});
    c.stroke(disc, 6, t.outline);
    c.fill(disc, Paint::linear({0, 8}, {0, 92}, {{0, t.light}, {0.5f, t.base}, {1, t.dark}}));
    bevel(c, disc, 2.5f, alpha(White, 0.55f), alpha(t.dark, 0.6f));
    c.fill(Path::circle(50, 50, 33),
           Paint::radial({50, 44}, 36, {{0, alpha(Ink, 0.05f)}, {1, alpha(Ink, 0.3f)}}));
}

// The glyph on a badge: white with a dark edge, so it reads on any colour.
void glyph(Canvas& c, const Path& p, float edge = 3.2f) {
    c.stroke(p, edge, alpha(Ink, 0.75f));
    c.fill(p, Paint::linear({0, 20}, {0, 80}, {{0, White}, {1, CloudShade}}));
}

}  // namespace

eng::Bitmap paintPlainBullet(int band, int w, int h) {
    band = std::clamp(band, 1, kBulletBands);
    const eng::Color col = kBandColors[static_cast<size_t>(band - 1)];
    // Units: 40 across; the height follows the sprite's shape.
    Canvas c = unitCanvas(w, h, 40);
    const float H = 40.0f * static_cast<float>(clampSide(h)) / static_cast<float>(clampSide(w));
    const float cx = 20, top = H * 0.12f, bottom = H * 0.9f;
    const float width = 9.0f + static_cast<float>(band) * 1.3f;
    if (band == 2) {
        // A comet: a bright head on a tapering flame, fuller than the first band's pellet.
        const float r = width * 0.72f, head = top + r * 1.2f;
        Path tail =
            Path()
                .moveTo(cx - r, head)
                .cubicTo(cx - r * 0.9f, head + (bottom - head) * 0.5f, cx - r * 0.2f, bottom - 4, cx, bottom)
                .cubicTo(cx + r * 0.2f, bottom - 4, cx + r * 0.9f, head + (bottom - head) * 0.5f, cx + r,
                         head)
                .close();
        c.fillBlurred(tail, alpha(col, 0.6f), 3);
        c.fill(tail, Paint::linear({0, head}, {0, bottom}, {{0, col}, {1, alpha(col, 0)}}));
        energy(c, Path::circle(cx, head, r), Path::circle(cx, head - r * 0.1f, r * 0.5f), col, 5);
    } else if (band <= 2) {
        // A round pellet with a short trail.
        float r = width * 0.6f;
        Path trail = capsule(cx, top + r, bottom, r * 0.9f);
        c.fillBlurred(trail, alpha(col, 0.5f), 2);
        c.fill(trail, Paint::linear({0, top + r}, {0, bottom}, {{0, alpha(col, 0.85f)}, {1, alpha(col, 0)}}));
        energy(c, Path::circle(cx, top + r * 1.3f, r), Path::circle(cx, top + r * 1.2f, r * 0.5f), col, 4);
    } else if (band <= 4) {
        energy(c, capsule(cx, top, bottom, width), capsule(cx, top + 3, bottom - 6, width * 0.4f), col, 4);
    } else if (band <= 6) {
        energy(c, bolt(cx, top, bottom, width), bolt(cx, top + 4, bottom - 6, width * 0.4f), col, 5);
    } else {
        // Twin plasma cores inside one bolt, ringed with gold.
        Path body = bolt(cx, top, bottom, width + 4);
        Path cores = capsule(cx - width * 0.22f, top + 8, bottom - 8, width * 0.28f);
        cores.add(capsule(cx + width * 0.22f, top + 8, bottom - 8, width * 0.28f));
        energy(c, body, cores, col, 6);
        c.stroke(body, 1.2f, alpha(Gold, 0.9f));
    }
    return c.toBitmap();
}

eng::Bitmap paintLaserSegment(int w, int h) {
    Canvas c(clampSide(w), clampSide(h));
    const float W = static_cast<float>(c.width()), Hf = static_cast<float>(c.height());
    // Only the cross profile varies, plus ripples whose period divides the height: the segment repeats
    // top to bottom without a seam.
    c.fill(Path::rect(0, 0, W, Hf), Paint::linear({0, 0}, {W, 0},
                                                  {{0.05f, alpha(Laser, 0)},
                                                   {0.18f, alpha(Laser, 0.35f)},
                                                   {0.34f, Laser},
                                                   {0.44f, White},
                                                   {0.56f, White},
                                                   {0.66f, Laser},
                                                   {0.82f, alpha(Laser, 0.35f)},
                                                   {0.95f, alpha(Laser, 0)}}));
    const int ripples = 4;
    c.setBlend(Blend::Add);
    for (int i = -1; i <= ripples; ++i) {
        float y = Hf * (static_cast<float>(i) + 0.5f) / ripples;
        c.fill(Path::ellipse(W / 2, y, W * 0.32f, Hf / ripples * 0.22f),
               Paint::radial({W / 2, y}, W * 0.32f, Hf / ripples * 0.22f,
                             {{0, alpha(White, 0.55f)}, {1, alpha(White, 0)}}));
    }
    return c.toBitmap();
}

eng::Bitmap paintPowerShell(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // A fireball with a flame tail streaming down.
    Path tail = Path().moveTo(34, 52).quadTo(40, 82, 50, 98).quadTo(60, 82, 66, 52).close();
    c.fillBlurred(tail, alpha(Orange, 0.7f), 5);
    c.fill(tail, Paint::linear({0, 50}, {0, 98}, {{0, alpha(Yellow, 0.95f)}, {1, alpha(OrangeDark, 0)}}));
    energy(c, Path::circle(50, 44, 22), Path::circle(50, 40, 10), Orange, 8);
    c.fill(Path::circle(50, 44, 22),
           Paint::radial({46, 38}, 24,
                         {{0, alpha(White, 0.9f)}, {0.4f, alpha(Yellow, 0.6f)}, {1, alpha(Orange, 0)}}));
    c.stroke(Path::circle(50, 44, 22), 2, alpha(OrangeDark, 0.8f));
    return c.toBitmap();
}

eng::Bitmap paintSplitShell(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // A green shell with a seam where it will burst apart.
    Path shell = Path::symmetric({{50, 10}, {66, 30}, {66, 78}, {50, 84}}, 50, {0, 10, 6, 0});
    Tone t = toneOf(Liveries[3]);
    c.fillBlurred(shell, alpha(Green, 0.7f), 5, {}, 2);
    c.stroke(shell, 4, t.outline);
    c.fill(shell,
           Paint::linear({34, 0}, {66, 0}, {{0, t.dark}, {0.35f, t.light}, {0.6f, t.base}, {1, t.dark}}));
    c.stroke(Path().moveTo(50, 14).lineTo(50, 82), 1.6f, alpha(t.outline, 0.8f));
    c.stroke(Path().moveTo(35, 52).lineTo(65, 52), 4, alpha(Gold, 0.95f));
    c.fill(Path().moveTo(40, 84).lineTo(50, 96).lineTo(60, 84).close(), alpha(Yellow, 0.9f));
    glint(c, {42, 26}, 6);
    return c.toBitmap();
}

eng::Bitmap paintSplitShellChild(int size) {
    Canvas c = unitCanvas(size, size, 100);
    energy(c, bolt(50, 10, 90, 34), bolt(50, 22, 78, 12), Green, 8);
    return c.toBitmap();
}

eng::Bitmap paintRotateShell(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // A spinning disc of three curved blades around a hot core.
    Path blades;
    for (int i = 0; i < 3; ++i) {
        float a = 120.0f * static_cast<float>(i);
        Vec2 p0 = polar({50, 50}, 10, a), p1 = polar({50, 50}, 44, a + 40), p2 = polar({50, 50}, 30, a + 75);
        Vec2 k1 = polar({50, 50}, 38, a + 5), k2 = polar({50, 50}, 30, a + 50);
        blades.add(Path().moveTo(p0).quadTo(k1.x, k1.y, p1.x, p1.y).quadTo(k2.x, k2.y, p2.x, p2.y).close());
    }
    c.fillBlurred(blades, alpha(Purple, 0.8f), 5, {}, 2);
    c.fill(blades, Paint::radial({50, 50}, 46, {{0, White}, {0.4f, lighten(Purple, 0.4f)}, {1, Purple}}));
    c.stroke(blades, 1.4f, alpha(PurpleDark, 0.9f));
    energy(c, Path::circle(50, 50, 13), Path::circle(50, 50, 6), Purple, 5);
    return c.toBitmap();
}

eng::Bitmap paintDoubleFireBullet(int w, int h) {
    Canvas c = unitCanvas(w, h, 40);
    const float H = 40.0f * static_cast<float>(clampSide(h)) / static_cast<float>(clampSide(w));
    // A flame-tipped dart, red hot.
    Path flame = Path()
                     .moveTo(20, H * 0.05f)
                     .cubicTo(30, H * 0.3f, 32, H * 0.6f, 20, H * 0.95f)
                     .cubicTo(8, H * 0.6f, 10, H * 0.3f, 20, H * 0.05f)
                     .close();
    Path core = Path()
                    .moveTo(20, H * 0.2f)
                    .cubicTo(25, H * 0.4f, 25, H * 0.6f, 20, H * 0.8f)
                    .cubicTo(15, H * 0.6f, 15, H * 0.4f, 20, H * 0.2f)
                    .close();
    energy(c, flame, core, Red, 5);
    c.fill(core, Paint::linear({0, H * 0.2f}, {0, H * 0.8f}, {{0, White}, {1, alpha(Yellow, 0.9f)}}));
    return c.toBitmap();
}

eng::Bitmap paintHitSpark(int size) {
    Canvas c = unitCanvas(size, size, 100);
    c.setBlend(Blend::Add);
    c.fill(Path::circle(50, 50, 40),
           Paint::radial({50, 50}, 40, {{0, alpha(Yellow, 0.8f)}, {1, alpha(Orange, 0)}}));
    Path rays;
    for (int i = 0; i < 8; ++i) {
        float a = 45.0f * static_cast<float>(i) + 10, len = i % 2 ? 30.0f : 46.0f;
        Vec2 tip = polar({50, 50}, len, a), l = polar({50, 50}, 6, a - 30), r = polar({50, 50}, 6, a + 30);
        rays.add(Path::polygon({l, tip, r}));
    }
    c.fill(rays, alpha(White, 0.95f));
    c.fill(Path::circle(50, 50, 10), White);
    return c.toBitmap();
}

eng::Bitmap paintMuzzleFlash(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // A short flame cone opening upward from the gun at the bottom.
    Path cone = Path().moveTo(50, 96).cubicTo(26, 70, 30, 30, 50, 6).cubicTo(70, 30, 74, 70, 50, 96).close();
    Path inner =
        Path().moveTo(50, 94).cubicTo(38, 74, 40, 46, 50, 28).cubicTo(60, 46, 62, 74, 50, 94).close();
    c.fillBlurred(cone, alpha(Orange, 0.8f), 6, {}, 2);
    c.fill(cone, Paint::linear({0, 6}, {0, 96}, {{0, alpha(Orange, 0.2f)}, {0.6f, Yellow}, {1, White}}));
    c.fill(inner, Paint::linear({0, 28}, {0, 94}, {{0, alpha(White, 0.3f)}, {1, White}}));
    for (float side : {-1.0f, 1.0f})
        c.fill(Path::polygon({{50, 88}, {50 + side * 34, 64}, {50 + side * 8, 80}}), alpha(Yellow, 0.85f));
    return c.toBitmap();
}

eng::Bitmap paintLuckBox(int size) {
    Canvas c = unitCanvas(size, size, 100);
    const Tone box = toneOf(Liveries[7]);
    const Tone gold{GoldLight, Gold, GoldDark, GoldDeep};
    Path body = Path::roundedRect(14, 22, 72, 66, 12);
    // A glow that tells the player it is worth catching.
    c.fillBlurred(body, alpha(Gold, 0.85f), 6, {}, 3);
    c.stroke(body, 6, box.outline);
    c.fill(body, Paint::linear({0, 22}, {0, 88}, {{0, box.light}, {0.4f, box.base}, {1, box.dark}}));
    bevel(c, body, 2.2f, alpha(White, 0.55f), alpha(box.dark, 0.6f));
    // Gold ribbons crossing the box and a bow on top.
    Path ribbon = Path::rect(44, 22, 12, 66);
    ribbon.add(Path::rect(14, 48, 72, 12));
    c.save();
    c.clip(body);
    piece(c, ribbon, gold, Shade::Plate, 0.8f, 1.0f);
    c.restore();
    Path bow = Path::ellipse(38, 17, 12, 8);
    bow.add(Path::ellipse(62, 17, 12, 8));
    piece(c, bow, gold, Shade::Dome, 2.4f, 1.2f);
    piece(c, Path::circle(50, 20, 6), gold, Shade::Dome, 2.2f, 1.0f);
    // The question mark on the front panel.
    Path mark = Path().moveTo(40, 40).cubicTo(40, 28, 62, 28, 62, 40).cubicTo(62, 48, 50, 48, 50, 58);
    c.stroke(mark, 11, box.outline);
    c.stroke(mark, 6.5f, White);
    c.fill(Path::circle(50, 72, 5.5f), box.outline);
    c.fill(Path::circle(50, 72, 3.4f), White);
    glint(c, {24, 30}, 7);
    glint(c, {80, 80}, 5, alpha(White, 0.8f));
    return c.toBitmap();
}

eng::Bitmap paintBuffIcon(int buffType, int size) {
    Canvas c = unitCanvas(size, size, 100);
    switch (buffType) {
        case 1: {  // power shell: a fireball streaking up, its flames trailing behind
            badge(c, Liveries[1]);
            Path ball = Path::circle(57, 42, 15);
            ball.add(Path().moveTo(46, 32).quadTo(34, 52, 22, 78).quadTo(44, 64, 68, 54).close());
            glyph(c, ball);
            c.fill(Path::circle(57, 42, 8), Paint::radial({55, 40}, 8, {{0, Yellow}, {1, Orange}}));
            break;
        }
        case 2: {  // laser: a beam striking down from an emitter
            badge(c, Liveries[4]);
            Path beam = Path::roundedRect(44, 20, 12, 62, 6);
            beam.add(Path::roundedRect(32, 18, 36, 12, 5));
            glyph(c, beam);
            c.fill(Path::roundedRect(47.5f, 32, 5, 46, 2.5f), alpha(Laser, 0.95f));
            break;
        }
        case 3: {  // split shell: one shot parting into three
            badge(c, Liveries[3]);
            Path p = Path::circle(50, 70, 8);
            for (float a : {-90.0f, -130.0f, -50.0f}) {
                Vec2 tip = polar({50, 62}, 38, a);
                p.add(Path::circle(tip.x, tip.y, 6.5f));
                Vec2 mid = polar({50, 62}, 20, a);
                p.add(Path::circle(mid.x, mid.y, 3.5f));
            }
            glyph(c, p);
            break;
        }
        case 4: {  // rotate shell: a swirl
            badge(c, Liveries[7]);
            Path swirl;
            for (int i = 0; i < 3; ++i) {
                float a = 120.0f * static_cast<float>(i);
                Vec2 p0 = polar({50, 50}, 6, a), p1 = polar({50, 50}, 30, a + 50),
                     p2 = polar({50, 50}, 20, a + 85);
                Vec2 k1 = polar({50, 50}, 26, a), k2 = polar({50, 50}, 22, a + 60);
                swirl.add(
                    Path().moveTo(p0).quadTo(k1.x, k1.y, p1.x, p1.y).quadTo(k2.x, k2.y, p2.x, p2.y).close());
            }
            swirl.add(Path::circle(50, 50, 8));
            glyph(c, swirl);
            break;
        }
        case 5: {  // double fire: two darts side by side
            badge(c, Liveries[0]);
            Path darts = bolt(38, 20, 80, 14);
            darts.add(bolt(62, 20, 80, 14));
            glyph(c, darts);
            break;
        }
        case 6: {  // more fire power: a bullet under a rising arrow
            badge(c, Liveries[2]);
            Path p = Path::symmetric({{50, 16}, {72, 40}, {60, 40}, {60, 54}, {50, 54}}, 50);
            p.add(bolt(50, 58, 84, 16));
            glyph(c, p);
            break;
        }
        case 7: {  // faster fire: a lightning bolt
            badge(c, Liveries[5]);
            glyph(c, Path::polygon({{56, 14}, {30, 54}, {48, 54}, {42, 86}, {70, 42}, {52, 42}, {62, 14}}));
            break;
        }
        default: {
            badge(c, {SteelLight, Steel, SteelDark});
            Path mark = Path().moveTo(38, 38).cubicTo(38, 22, 64, 22, 64, 38).cubicTo(64, 48, 50, 48, 50, 60);
            c.stroke(mark, 12, alpha(Ink, 0.75f));
            c.stroke(mark, 7, White);
            c.fill(Path::circle(50, 74, 6), White);
            break;
        }
    }
    glint(c, {30, 26}, 7, alpha(White, 0.9f));
    return c.toBitmap();
}

eng::Bitmap paintBuffRing(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // A band with soft edges, pure white so that its tint is the colour shown.
    Path band = Path::circle(50, 50, 47);
    band.add(Path::circle(50, 50, 39));
    c.fill(band, White, FillRule::EvenOdd);
    return c.toBitmap();
}

}  // namespace vx::art

namespace vx::art {

using namespace palette;

eng::Bitmap paintWingTrail(int w, int h) {
    Canvas c = unitCanvas(w, h, 20);
    const float len = 20.0f * static_cast<float>(h) / static_cast<float>(std::max(1, w));
    // A thin streak of air off a wingtip, brightest where it leaves the wing and fading behind.
    Path streak = Path()
                      .moveTo(10, 0)
                      .cubicTo(16, len * 0.3f, 13, len * 0.8f, 10, len)
                      .cubicTo(7, len * 0.8f, 4, len * 0.3f, 10, 0)
                      .close();
    c.fill(streak, Paint::linear(
                       {0, 0}, {0, len},
                       {{0, alpha(White, 0.75f)}, {0.35f, alpha(SkyLight, 0.4f)}, {1, alpha(SkyLight, 0)}}));
    return c.toBitmap();
}

eng::Bitmap paintStandSparkle(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // A few glints around the plane on its stand, of different sizes so they never look stamped.
    glint(c, {18, 30}, 9, alpha(White, 0.95f));
    glint(c, {84, 22}, 6, alpha(GoldLight, 0.95f));
    glint(c, {90, 70}, 8, alpha(White, 0.9f));
    glint(c, {12, 78}, 5, alpha(GoldLight, 0.9f));
    glint(c, {52, 8}, 4, alpha(White, 0.85f));
    return c.toBitmap();
}

}  // namespace vx::art
