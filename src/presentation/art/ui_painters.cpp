// Panels, buttons, progress bars and the airfield backdrop. These are painted in pixels, not units:
// a panel's border and shadow should stay the same thickness whatever its size.
#include <algorithm>
#include <cmath>
#include <vector>

#include "presentation/art/art_kit.h"
#include "presentation/art/sprites.h"

namespace vx::art {

namespace {

using namespace palette;

float shortSide(const Canvas& c) { return static_cast<float>(std::min(c.width(), c.height())); }

}  // namespace

eng::Bitmap paintPanel(int w, int h, int radius, eng::Color color) {
    Canvas c(clampSide(w), clampSide(h));
    float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    float m = std::clamp(shortSide(c) * 0.04f, 2.0f, 14.0f);  // room for the shadow
    float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(W, H) * 0.5f);
    Path body = Path::roundedRect(m, m * 0.6f, W - 2 * m, H - 2 * m, r);
    c.fillBlurred(body, alpha(Shadow, 0.45f), m * 0.8f, {0, m * 0.5f});
    float border = std::clamp(m * 0.35f, 1.0f, 4.0f);
    c.stroke(body, border * 2, darken(color, 0.45f));
    c.fill(body, Paint::linear({0, m * 0.6f}, {0, H - m * 1.4f},
                               {{0, lighten(color, 0.14f)}, {0.5f, color}, {1, darken(color, 0.1f)}}));
    // A bright lip along the top and a soft shade along the bottom make it a raised slab.
    bevel(c, body, std::max(1.5f, m * 0.35f), alpha(White, 0.5f), alpha(darken(color, 0.4f), 0.3f));
    Path inner = Path::roundedRect(m * 2, m * 1.6f, W - 4 * m, H - 4 * m, std::max(0.0f, r - m));
    c.stroke(inner, std::max(1.0f, m * 0.18f), alpha(White, 0.18f));
    return c.toBitmap();
}

eng::Bitmap paintButton(int w, int h, eng::Color color) {
    Canvas c(clampSide(w), clampSide(h));
    float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    float m = std::clamp(shortSide(c) * 0.06f, 1.5f, 10.0f);
    float lip = std::max(2.0f, H * 0.07f);
    float bodyH = H - 2 * m - lip;
    float r = bodyH * 0.32f;
    Path base = Path::roundedRect(m, m + lip, W - 2 * m, bodyH, r);
    Path body = Path::roundedRect(m, m, W - 2 * m, bodyH, r);
    c.fillBlurred(base, alpha(Shadow, 0.4f), m, {0, m * 0.6f});
    eng::Color edge = darken(color, 0.55f);
    c.stroke(base, 3, edge);
    c.fill(base, darken(color, 0.3f));
    c.stroke(body, 3, edge);
    c.fill(body, Paint::linear({0, m}, {0, m + bodyH},
                               {{0, lighten(color, 0.35f)}, {0.5f, color}, {1, darken(color, 0.08f)}}));
    // Gloss on the upper half.
    float gi = std::max(2.0f, bodyH * 0.1f);
    Path gloss =
        Path::roundedRect(m + gi, m + gi * 0.6f, W - 2 * m - 2 * gi, bodyH * 0.42f, std::max(0.0f, r - gi));
    c.fill(gloss,
           Paint::linear({0, m}, {0, m + bodyH * 0.5f}, {{0, alpha(White, 0.6f)}, {1, alpha(White, 0.08f)}}));
    bevel(c, body, std::max(1.0f, H * 0.02f), alpha(White, 0.35f), alpha(darken(color, 0.3f), 0.4f));
    c.fill(Path::ellipse(m + r * 0.9f, m + bodyH * 0.24f, std::max(1.0f, r * 0.35f),
                         std::max(1.0f, bodyH * 0.08f)),
           alpha(White, 0.75f));
    return c.toBitmap();
}

eng::Bitmap paintBarBack(int w, int h) {
    Canvas c(clampSide(w), clampSide(h));
    float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    Path track = Path::roundedRect(1, 1, W - 2, H - 2, (H - 2) * 0.5f);
    c.fill(track, Paint::linear({0, 0}, {0, H}, {{0, mix(SkyDeep, Shadow, 0.4f)}, {1, SkyDeep}}));
    // Sunken: shaded under the top edge, lit along the bottom.
    bevel(c, track, std::max(1.0f, H * 0.12f), alpha(Shadow, 0.6f), alpha(White, 0.25f));
    c.stroke(track, 2, alpha(Ink, 0.9f));
    return c.toBitmap();
}

eng::Bitmap paintBarFill(int w, int h, eng::Color color) {
    Canvas c(clampSide(w), clampSide(h));
    float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    float inset = std::max(1.0f, H * 0.1f);
    Path fill = Path::roundedRect(inset, inset, W - 2 * inset, H - 2 * inset, (H - 2 * inset) * 0.5f);
    c.fill(fill, Paint::linear({0, inset}, {0, H - inset},
                               {{0, lighten(color, 0.3f)}, {0.55f, color}, {1, darken(color, 0.2f)}}));
    c.save();
    c.clip(fill);
    c.fill(Path::rect(0, inset + (H - 2 * inset) * 0.12f, W, (H - 2 * inset) * 0.3f), alpha(White, 0.4f));
    // Diagonal sheen stripes, the classic "filling up" look.
    float step = std::max(6.0f, H * 1.2f);
    Path stripes;
    for (float x = -H; x < W + H; x += step) {
        stripes.add(Path::polygon({{x, H}, {x + step * 0.45f, H}, {x + step * 0.45f + H, 0}, {x + H, 0}}));
    }
    c.fill(stripes, alpha(White, 0.12f));
    c.restore();
    c.stroke(fill, 1.2f, alpha(darken(color, 0.5f), 0.8f));
    return c.toBitmap();
}

eng::Bitmap paintBackground(int w, int h) {
    Canvas c(clampSide(w), clampSide(h));
    float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    // Drawn on the 720 x 1280 layout, stretched to fit whatever size was asked for.
    float sx = W / 720.0f, sy = H / 1280.0f;
    c.scale(sx, sy);
    // The apron will cover the middle of the field, so the grass and its mown stripes leave a hole there
    // (well inside the apron's edge, so no seam can show).
    const float apronX = kApron.x, apronY = kApron.y, apronW = kApron.w, apronH = kApron.h, apronR = 36;
    Path grass = Path::rect(0, 0, 720, 1280);
    grass.add(Path::rect(apronX + 12, apronY + 12, apronW - 24, apronH - 24).reversed());
    c.fill(grass, Paint::linear({0, 0}, {0, 1280}, {{0, GrassLight}, {0.5f, Grass}, {1, GrassDark}}));
    // Mown stripes, above and below the apron.
    Path mown;
    auto stripes = [&](float y0, float y1) {
        for (int i = -6; i < 12; i += 2) {
            // Each stripe leans 500 px to the right over the full height.
            float x = static_cast<float>(i) * 110;
            float a = x + 500 * y0 / 1280, b = x + 500 * y1 / 1280;
            mown.add(Path::polygon({{a, y0}, {a + 110, y0}, {b + 110, y1}, {b, y1}}));
        }
    };
    stripes(0, apronY + 14);
    stripes(apronY + apronH - 14, 1280);
    c.fill(mown, alpha(White, 0.07f));

    // Runway across the top, with its threshold keys and centre dashes.
    Path runway = Path::rect(-10, 170, 740, 120);
    c.fill(Path::rect(-10, 162, 740, 136), alpha(GrassDeep, 0.35f));
    c.fill(runway, Paint::linear({0, 170}, {0, 290}, {{0, TarmacLight}, {0.5f, Tarmac}, {1, TarmacDark}}));
    Path keys;
    for (int i = 0; i < 6; ++i) keys.add(Path::rect(24, 184 + static_cast<float>(i) * 16, 60, 9));
    Path dashes;
    for (float x = 120; x < 720; x += 90) dashes.add(Path::rect(x, 226, 50, 8));
    c.fill(keys, alpha(Marking, 0.85f));
    c.fill(dashes, alpha(Marking, 0.8f));
    c.fill(Path::rect(-10, 175, 740, 3), alpha(Marking, 0.6f));
    c.fill(Path::rect(-10, 282, 740, 3), alpha(Marking, 0.6f));
    // Edge lights along both sides of the runway.
    Path lights;
    for (float x = 30; x < 720; x += 60)
        lights.add(Path::circle(x, 166, 3.5f)).add(Path::circle(x, 294, 3.5f));
    c.fill(lights, MarkingYellow);
    c.stroke(lights, 1.5f, alpha(Ink, 0.5f));

    // Taxiway down to the apron, its yellow centre line curving in.
    c.fill(Path::rect(560, 288, 90, 110), Tarmac);
    c.stroke(Path().moveTo(605, 400).lineTo(605, 300).quadTo(605, 262, 560, 258).lineTo(420, 258), 5,
             alpha(MarkingYellow, 0.9f), LineCap::Butt);

    // A windsock by the runway, and flowers dotted over the grass.
    c.fill(Path::rect(662, 318, 4, 40), SteelDark);
    for (int i = 0; i < 4; ++i) {
        float x0 = 666 + static_cast<float>(i) * 9, x1 = x0 + 9;
        float h0 = 9 - static_cast<float>(i) * 1.4f, h1 = h0 - 1.4f;
        c.fill(Path::polygon({{x0, 322 - h0 * 0.5f + 4},
                              {x1, 322 - h1 * 0.5f + 4},
                              {x1, 322 + h1 * 0.5f + 4},
                              {x0, 322 + h0 * 0.5f + 4}}),
               i % 2 == 0 ? Orange : White);
    }
    Path flowers;
    for (int i = 0; i < 60; ++i) {
        float x = static_cast<float>((i * 137) % 700) + 10;
        float y = static_cast<float>((i * 71) % 1100) + 120;
        bool onApron = x > apronX - 8 && x < apronX + apronW + 8 && y > apronY - 8 && y < apronY + apronH + 8;
        bool onRunway = y > 150 && y < 310;
        if (!onApron && !onRunway) flowers.add(Path::circle(x, y, 2.2f + static_cast<float>(i % 3) * 0.6f));
    }
    c.fill(flowers, alpha(White, 0.8f));

    // The apron where the planes park.
    Path apron = Path::roundedRect(apronX, apronY, apronW, apronH, apronR);
    // Its soft shadow only shows around the edge: blur a wide ring rather than the whole slab.
    Path rim = apron;
    rim.add(Path::roundedRect(apronX + 40, apronY + 40, apronW - 80, apronH - 80, 8).reversed());
    c.fillBlurred(rim, alpha(GrassDeep, 0.5f), 10, {0, 6});
    c.fill(apron, Paint::linear({0, 380}, {0, 1060}, {{0, TarmacLight}, {1, Tarmac}}));
    // Expansion joints of the concrete slabs, kept inside the apron's straight edges.
    Path joints;
    for (float x = 28 + 83; x < 680; x += 83) joints.add(Path::rect(x, 392, 2, 656));
    for (float y = 380 + 85; y < 1050; y += 85) joints.add(Path::rect(40, y, 640, 2));
    c.fill(joints, alpha(TarmacDark, 0.22f));
    c.stroke(Path::roundedRect(kApronLine.x, kApronLine.y, kApronLine.w, kApronLine.h, 26), 4,
             alpha(MarkingYellow, 0.9f));
    c.stroke(Path::roundedRect(30, 382, 660, 676, 34), 3, alpha(White, 0.22f));
    c.stroke(apron, 2, alpha(TarmacDark, 0.8f));

    // Bushes along the bottom edge, their shadows cast in one go.
    Path bushShadows;
    struct Bush {
        Path shape;
        float x, y, r;
    };
    std::vector<Bush> bushes;
    for (int i = 0; i < 9; ++i) {
        float x = 20 + static_cast<float>(i) * 85 + static_cast<float>((i * 37) % 23);
        float y = 1140 + static_cast<float>((i * 53) % 40);
        float r = 34 + static_cast<float>((i * 29) % 14);
        Path bush = Path::circle(x, y, r).add(Path::circle(x + r * 0.7f, y + r * 0.2f, r * 0.75f));
        bushShadows.add(bush);
        bushes.push_back({std::move(bush), x, y, r});
    }
    c.fillBlurred(bushShadows, alpha(Shadow, 0.3f), 6, {8, 10});
    for (const Bush& b : bushes) {
        c.fill(b.shape, Paint::radial({b.x - b.r * 0.3f, b.y - b.r * 0.4f}, b.r * 1.6f,
                                      {{0, GrassLight}, {0.5f, GrassDark}, {1, GrassDeep}}));
    }

    // Soft clouds drifting over the field, each with its shadow on the ground.
    struct Puff {
        float x, y, s;
    };
    for (Puff cl :
         {Puff{110, 330, 1.0f}, Puff{600, 120, 0.8f}, Puff{620, 1100, 1.1f}, Puff{60, 1000, 0.7f}}) {
        Path puff = Path::ellipse(cl.x, cl.y, 90 * cl.s, 34 * cl.s);
        puff.add(Path::circle(cl.x - 30 * cl.s, cl.y - 22 * cl.s, 36 * cl.s));
        puff.add(Path::circle(cl.x + 25 * cl.s, cl.y - 30 * cl.s, 44 * cl.s));
        c.fillBlurred(puff, alpha(Shadow, 0.18f), 16, {40, 70});
        c.fillBlurred(puff, alpha(CloudShade, 0.8f), 6, {0, 6});
        c.fillBlurred(puff, alpha(Cloud, 0.85f), 6);
    }

    // Deep teal washes at the top and bottom where the HUD and the tab bar sit.
    c.fill(Path::rect(0, 0, 720, 170),
           Paint::linear({0, 0}, {0, 170}, {{0, alpha(SkyDeep, 0.92f)}, {1, alpha(SkyTeal, 0)}}));
    c.fill(Path::rect(0, 1150, 720, 130),
           Paint::linear({0, 1150}, {0, 1280}, {{0, alpha(SkyDeep, 0)}, {1, alpha(SkyDeep, 0.85f)}}));
    return c.toBitmap();
}

}  // namespace vx::art
