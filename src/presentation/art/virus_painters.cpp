// The viruses of the battle, their boss and the looks of their special properties.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "presentation/art/art_kit.h"
#include "presentation/art/battle_sprites.h"

namespace vx::art {

namespace {

using namespace palette;

int tierOf(int tier) { return tier >= 0 && tier < kVirusTiers ? tier : 0; }
int variantOf(int variant) { return variant >= 0 && variant < kVirusVariants ? variant : 0; }

// A variant's shade of its tier: one a little warmer and deeper, one a little cooler and paler, both
// nearer their own tier's hue than any other tier's.
Tone variantTone(int tier, int variant) {
    Tone t = toneOf(TierHues[static_cast<size_t>(tier)]);
    if (variant == 1) {
        t.light = mix(t.light, rgb(0xFFD0A0), 0.3f);
        t.base = darken(mix(t.base, rgb(0xFF7A2D), 0.22f), 0.1f);
        t.dark = darken(t.dark, 0.2f);
    } else if (variant == 2) {
        t.light = lighten(t.light, 0.35f);
        t.base = lighten(mix(t.base, rgb(0x9FE8FF), 0.16f), 0.22f);
        t.dark = lighten(t.dark, 0.1f);
    }
    return t;
}

// The body's build by variant: how many lobes, how lumpy, how long, how far the spikes reach.
struct Build {
    int lobes;
    float wobble, stretch, reach;
};
constexpr Build kBuilds[kVirusVariants] = {
    {5, 0.035f, 1.0f, 36}, {4, 0.09f, 1.0f, 37}, {3, 0.05f, 1.12f, 38}};

// A closed, smooth outline through `pts` (Catmull-Rom turned into cubic curves).
Path smoothClosed(const std::vector<Vec2>& pts) {
    Path p;
    const size_t n = pts.size();
    // Fewer than three points enclose no area, so the result is an empty path. This also keeps the
    // modulo below from dividing by zero.
    if (n < 3) return p;
    p.moveTo(pts[0]);
    for (size_t i = 0; i < n; ++i) {
        // Neighbours wrap around the ends, which closes the curve without a corner. Adding n
        // before subtracting 1 keeps the unsigned index from underflowing at i = 0. Each curve
        // runs from p1 to p2, with control points a sixth of the way along the chord between each
        // end's neighbours.
        Vec2 p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
        Vec2 c1 = p1 + (p2 - p0) * (1.0f / 6), c2 = p2 - (p3 - p1) * (1.0f / 6);
        p.cubicTo(c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    return p.close();
}

// A soft, living membrane: a circle whose radius wobbles `lobes` times around.
Path blob(Vec2 c, float r, int lobes, float wobble, float phase) {
    std::vector<Vec2> pts;
    // Three samples per lobe keep the wobble visible after smoothing, and at least 12 keep the
    // outline round. With 5 lobes there are 15 points, 24 degrees apart, and the sine moves on 120
    // degrees between them.
    const int n = std::max(12, lobes * 3);
    for (int i = 0; i < n; ++i) {
        float a = 360.0f * static_cast<float>(i) / static_cast<float>(n);
        // The radius stays within r * (1 - wobble) and r * (1 + wobble). For the tier body, 27
        // with a wobble of 0.035 gives about 26.1 to 27.9 units.
        float k = 1 + wobble * std::sin((a * static_cast<float>(lobes) + phase) * kDeg);
        pts.push_back(polar(c, r * k, a - 90));
    }
    return smoothClosed(pts);
}

// A tapering stalk from radius r0 to r1 at angle `a`.
Path stalk(Vec2 c, float a, float r0, float r1, float w0, float w1) {
    Vec2 dir = polar({}, 1, a), side{-dir.y, dir.x};
    Vec2 b = c + dir * r0, t = c + dir * r1;
    return Path::polygon(
        {b - side * (w0 / 2), b + side * (w0 / 2), t + side * (w1 / 2), t - side * (w1 / 2)});
}

// Keeps the parts apart so each can have its own gradient, while silhouette() joins copies of them
// for the shadow, outline, flash and clip.
struct VirusShape {
    Path body, stalks, knobs;
    Path silhouette() const {
        Path s = body;
        s.add(stalks);
        s.add(knobs);
        return s;
    }
};

VirusShape virusShape(Vec2 c, float bodyR, int spikes, float reach, float phase,
                      const Build& b = kBuilds[0]) {
    VirusShape v;
    v.body = blob(c, bodyR, b.lobes, b.wobble, phase);
    // A long body stands taller than wide; its spikes follow it.
    const Affine tall = Affine::translation(c.x, c.y) * Affine::scaling(1 / std::sqrt(b.stretch), b.stretch) *
                        Affine::translation(-c.x, -c.y);
    if (b.stretch != 1) v.body = v.body.transformed(tall);
    const float step = 360.0f / static_cast<float>(spikes);
    for (int i = 0; i < spikes; ++i) {
        float a = step * static_cast<float>(i) - 90 + phase * 0.1f;
        Path s = stalk(c, a, bodyR * 0.8f, reach, bodyR * 0.32f, bodyR * 0.14f);
        Vec2 k = polar(c, reach, a);
        Path knob = Path::circle(k.x, k.y, bodyR * 0.16f);
        if (b.stretch != 1) {
            s = s.transformed(tall);
            knob = knob.transformed(tall);
        }
        v.stalks.add(s);
        v.knobs.add(knob);
    }
    return v;
}

// Eyes with a glint, so the viruses have some character; a higher tier looks angrier.
void face(Canvas& c, Vec2 at, float s, int tier, int eyes = 2) {
    const float spread = eyes == 3 ? 10.0f : 8.0f;
    for (int i = 0; i < eyes; ++i) {
        // Centres the row on at.x: two eyes sit at -4 and +4 times s, three at -10, 0 and +10. The
        // middle one of three is also raised by 4 * s.
        float dx = (static_cast<float>(i) - static_cast<float>(eyes - 1) * 0.5f) * spread * s;
        float dy = eyes == 3 && i == 1 ? -4 * s : 0;
        Vec2 e{at.x + dx, at.y + dy};
        Path white = Path::ellipse(e.x, e.y, 4.6f * s, 5.4f * s);
        c.stroke(white, 2.0f * s, Ink);
        c.fill(white, Paint::linear({0, e.y - 5 * s}, {0, e.y + 5 * s}, {{0, White}, {1, CloudShade}}));
        Vec2 pupil{e.x + 0.8f * s, e.y + 1.1f * s};
        c.fill(Path::circle(pupil.x, pupil.y, 2.7f * s), Ink);
        c.fill(Path::circle(pupil.x - 1.0f * s, pupil.y - 1.2f * s, 1.0f * s), White);
        if (tier >= 4) {
            // Brows slanting in towards the middle.
            float side = dx < 0 ? -1.0f : 1.0f;
            // The middle eye has no inner side for a brow to slant towards. The brow is the loop's
            // last step, so nothing else is skipped.
            if (eyes == 3 && i == 1) continue;
            c.stroke(Path()
                         .moveTo(e.x + side * 4.8f * s, e.y - 7.5f * s)
                         .lineTo(e.x - side * 3.2f * s, e.y - 5.0f * s),
                     2.2f * s, Ink);
        }
    }
    Vec2 m{at.x, at.y + 10 * s};
    // Two curves share the same corners, and the lower one sags further than the upper, which
    // leaves a crescent-shaped grin.
    Path mouth = Path()
                     .moveTo(m.x - 6 * s, m.y - 1.5f * s)
                     .quadTo(m.x, m.y + 4.5f * s, m.x + 6 * s, m.y - 1.5f * s)
                     .quadTo(m.x, m.y + 1.2f * s, m.x - 6 * s, m.y - 1.5f * s)
                     .close();
    c.stroke(mouth, 1.8f * s, Ink);
    c.fill(mouth, mix(Ink, RedDark, 0.5f));
    if (tier >= 3) {
        c.fill(Path::polygon(
                   {{m.x - 3.5f * s, m.y - 0.2f * s}, {m.x - 1.5f * s, m.y}, {m.x - 2.6f * s, m.y + 2 * s}}),
               White);
        c.fill(Path::polygon(
                   {{m.x + 1.5f * s, m.y}, {m.x + 3.5f * s, m.y - 0.2f * s}, {m.x + 2.6f * s, m.y + 2 * s}}),
               White);
    }
}

// Spots of the membrane, lighter and darker, fixed per tier so every copy looks the same.
void membraneSpots(Canvas& c, const Path& body, Vec2 ctr, float r, const Tone& t, int seed) {
    c.save();
    c.clip(body);
    for (int i = 0; i < 7; ++i) {
        float a = static_cast<float>((i * 137 + seed * 53) % 360);
        float d = r * (0.45f + 0.08f * static_cast<float>((i * 7 + seed) % 5));
        Vec2 p = polar(ctr, d, a);
        float rr = r * (0.09f + 0.02f * static_cast<float>(i % 3));
        c.fill(Path::circle(p.x, p.y, rr), alpha(t.dark, 0.35f));
        c.fill(Path::circle(p.x - rr * 0.25f, p.y - rr * 0.3f, rr * 0.55f), alpha(t.light, 0.35f));
    }
    c.restore();
}

VirusShape shapeOf(int tier, int variant) {
    const Build& b = kBuilds[variantOf(variant)];
    return virusShape({50, 50}, 27, 5 + tier, b.reach, static_cast<float>(tier) * 23 + variant * 40.f, b);
}

void paintVirusInto(Canvas& c, int tier, int variant = 0) {
    tier = tierOf(tier);
    variant = variantOf(variant);
    const Tone t = variantTone(tier, variant);
    const Vec2 ctr{50, 50};
    VirusShape v = shapeOf(tier, variant);
    Path sil = v.silhouette();
    c.fillBlurred(sil, alpha(Shadow, 0.35f), 2.5f, {0, 2.5f});
    c.stroke(sil, 4.4f, t.outline);
    c.fill(v.stalks, Paint::radial(ctr, 38, {{0.6f, t.dark}, {1, t.base}}));
    c.fill(v.knobs, Paint::radial({44, 40}, 60, {{0, t.light}, {0.6f, t.base}, {1, t.dark}}));
    c.fill(v.body, Paint::radial({42, 40}, 34, {{0, t.light}, {0.5f, t.base}, {1, t.dark}}));
    membraneSpots(c, v.body, ctr, 27, t, tier + 3 * variant);
    bevel(c, v.body, 1.6f, alpha(White, 0.45f), alpha(t.dark, 0.6f));
    // The tier's pips on the brow: a count that reads without colour, on every variant.
    for (int i = 0; i < tier; ++i) {
        float x = 50 + (static_cast<float>(i) - static_cast<float>(tier - 1) * 0.5f) * 5.2f;
        c.fill(Path::circle(x, 35, 2.1f), t.outline);
        c.fill(Path::circle(x, 35, 1.4f), White);
    }
    face(c, {50, 50}, 1.0f, tier, variant == 2 && tier < 4 ? 1 : 2);
    c.fill(
        Path::ellipse(38, 33, 7, 3.6f)
            .transformed(Affine::translation(38, 33) * Affine::rotation(-35) * Affine::translation(-38, -33)),
        alpha(White, 0.55f));
    glint(c, {64, 31}, 4.5f, alpha(White, 0.9f));
}

Path virusSilhouette(int tier, int variant = 0) {
    return shapeOf(tierOf(tier), variantOf(variant)).silhouette();
}

// A ring of `segments` arcs between radii r0 and r1, each arc a separate plate.
Path ringSegment(Vec2 c, float r0, float r1, float a0, float a1) {
    Path p;
    const int steps = std::max(3, static_cast<int>((a1 - a0) / 6));
    for (int i = 0; i <= steps; ++i) {
        Vec2 q = polar(c, r1, a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps));
        if (i == 0) {
            p.moveTo(q);
        } else {
            p.lineTo(q);
        }
    }
    for (int i = steps; i >= 0; --i)
        p.lineTo(polar(c, r0, a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)));
    return p.close();
}

void paintRing(Canvas& c, const Tone& t, int segments, float r0, float r1, bool teeth) {
    const Vec2 ctr{50, 50};
    // The gap is 10 degrees until a quarter of the step is smaller. Twelve segments would give a
    // 30 degree step, a 7.5 degree gap and 22.5 degree plates.
    const float step = 360.0f / static_cast<float>(segments), gap = std::min(10.0f, step * 0.25f);
    Path plates, studs;
    for (int i = 0; i < segments; ++i) {
        float a0 = step * static_cast<float>(i) - 90 + gap / 2, a1 = a0 + step - gap;
        plates.add(ringSegment(ctr, r0, r1, a0, a1));
        Vec2 m = polar(ctr, (r0 + r1) / 2, (a0 + a1) / 2);
        studs.add(Path::circle(m.x, m.y, (r1 - r0) * (teeth ? 0.2f : 0.32f)));
        if (teeth) {
            // The tooth's base spans 8 degrees and sits half a unit inside the plate, so the two
            // join without a seam.
            Vec2 b0 = polar(ctr, r1 - 0.5f, (a0 + a1) / 2 - 4), b1 = polar(ctr, r1 - 0.5f, (a0 + a1) / 2 + 4);
            plates.add(Path::polygon({b0, polar(ctr, r1 + 4.5f, (a0 + a1) / 2), b1}));
        }
    }
    c.fillBlurred(plates, alpha(Shadow, 0.3f), 2, {0, 2});
    c.stroke(plates, 3.4f, t.outline);
    c.fill(plates, Paint::radial({40, 36}, 70, {{0, t.light}, {0.45f, t.base}, {1, t.dark}}));
    bevel(c, plates, 1.0f, alpha(White, 0.5f), alpha(t.dark, 0.5f));
    c.fill(studs, alpha(t.outline, 0.75f));
    // The lighter copy is shifted up and to the left, leaving a dark sliver at the lower right
    // that makes each stud look domed.
    c.fill(studs.transformed(Affine::translation(-0.4f, -0.5f)), alpha(lighten(t.light, 0.5f), 0.8f));
}

}  // namespace

eng::Bitmap paintVirusBody(int tier, int size, int variant) {
    Canvas c = unitCanvas(size, size, 100);
    paintVirusInto(c, tier, variant);
    return c.toBitmap();
}

eng::Bitmap paintVirusRing(int tier, int size, int variant) {
    tier = tierOf(tier);
    Canvas c = unitCanvas(size, size, 100);
    Tone t = variantTone(tier, variantOf(variant));
    t.base = mix(t.base, t.dark, 0.25f);
    paintRing(c, t, 2 + tier, 41.5f, 46.5f, false);
    return c.toBitmap();
}

eng::Bitmap paintVirusFlash(int tier, int size, int variant) {
    Canvas c = unitCanvas(size, size, 100);
    Path sil = virusSilhouette(tier, variant);
    // It covers the dark outline too, so the whole virus lights up.
    c.fillBlurred(sil, alpha(White, 0.6f), 1.5f, {}, 3);
    c.stroke(sil, 4.4f, White);
    c.fill(sil, White);
    return c.toBitmap();
}

eng::Bitmap paintVirusHalf(int tier, int size, bool right) {
    Canvas c = unitCanvas(size, size, 100);
    // A jagged tear down the middle, the same for both halves so they fit back together.
    std::vector<Vec2> seam;
    // Eleven points run from top to bottom, with x alternating between 47 and 53.
    for (int i = 0; i <= 10; ++i) seam.push_back({50 + (i % 2 ? 3.0f : -3.0f), static_cast<float>(i) * 10});
    std::vector<Vec2> left{{0, 0}};
    left.insert(left.end(), seam.begin(), seam.end());
    left.push_back({0, 100});
    Path leftSide = Path::polygon(left);
    c.save();
    if (right) {
        // Cutting out the left side, rather than building a right-hand polygon, guarantees that
        // both halves share one edge.
        c.clipOut(leftSide);
    } else {
        c.clip(leftSide);
    }
    paintVirusInto(c, tier);
    Path tear;
    tear.moveTo(seam[0]);
    for (size_t i = 1; i < seam.size(); ++i) tear.lineTo(seam[i]);
    c.save();
    // Keeps the torn edge on the virus; without it the line would run on through the transparent
    // area above and below.
    c.clip(virusSilhouette(tier));
    const Tone t = toneOf(TierHues[static_cast<size_t>(tierOf(tier))]);
    c.stroke(tear, 4.5f, t.outline);
    // The light line moves 1.8 units into the half being painted, since the outer clip would hide
    // it on the other side.
    c.stroke(tear.transformed(Affine::translation(right ? 1.8f : -1.8f, 0)), 1.4f, alpha(t.light, 0.8f));
    c.restore();
    c.restore();
    return c.toBitmap();
}

eng::Bitmap paintVirusDroplet(int tier, int size) {
    Canvas c = unitCanvas(size, size, 100);
    const Tone t = toneOf(TierHues[static_cast<size_t>(tierOf(tier))]);
    Path drop = Path()
                    .moveTo(50, 8)
                    .cubicTo(58, 30, 80, 46, 80, 64)
                    .cubicTo(80, 82, 66, 94, 50, 94)
                    .cubicTo(34, 94, 20, 82, 20, 64)
                    .cubicTo(20, 46, 42, 30, 50, 8)
                    .close();
    // Line widths shrink with the sprite: at 20 pixels, 7 units are 1.4 pixels, where the body's
    // 4.4 would be under one.
    c.stroke(drop, 7, t.outline);
    c.fill(drop, Paint::radial({42, 56}, 44, {{0, t.light}, {0.5f, t.base}, {1, t.dark}}));
    c.fill(Path::ellipse(38, 62, 7, 12), alpha(White, 0.55f));
    glint(c, {60, 50}, 9, alpha(White, 0.8f));
    return c.toBitmap();
}

eng::Bitmap paintVirusShard(int tier, int size) {
    Canvas c = unitCanvas(size, size, 100);
    const Tone t = toneOf(TierHues[static_cast<size_t>(tierOf(tier))]);
    Path shard = Path::roundedPolygon({{30, 10}, {88, 40}, {62, 90}, {14, 62}}, {6, 8, 6, 8});
    c.stroke(shard, 7, t.outline);
    c.fill(shard, Paint::linear({20, 10}, {80, 90}, {{0, t.light}, {0.5f, t.base}, {1, t.dark}}));
    // This facet lies wholly within the shard, so it needs no clip.
    c.fill(Path::polygon({{30, 18}, {72, 40}, {34, 40}}), alpha(White, 0.4f));
    return c.toBitmap();
}

eng::Bitmap paintBossBody(int size) {
    Canvas c = unitCanvas(size, size, 100);
    const Tone t = toneOf(BossHue);
    const Vec2 ctr{50, 52};
    VirusShape v = virusShape(ctr, 28, 14, 38, 11);
    // Two swept horns crown it.
    Path horns;
    // The horns mirror each other about x = 50. Their base corners lie at most 26.3 units from the
    // centre, inside the body's smallest radius of 27.0, so the body fill painted later covers the
    // joins.
    horns.add(Path().moveTo(34, 32).cubicTo(24, 20, 22, 10, 28, 3).cubicTo(32, 14, 40, 20, 46, 26).close());
    horns.add(Path().moveTo(54, 26).cubicTo(60, 20, 68, 14, 72, 3).cubicTo(78, 10, 76, 20, 66, 32).close());
    Path sil = v.silhouette();
    sil.add(horns);
    c.fillBlurred(sil, alpha(BossHue.base, 0.55f), 4, {}, 2);
    c.fillBlurred(sil, alpha(Shadow, 0.4f), 3, {0, 3});
    c.stroke(sil, 4.4f, t.outline);
    c.fill(v.stalks, t.dark);
    c.fill(v.knobs, Paint::radial({44, 40}, 60, {{0, GoldLight}, {0.5f, Gold}, {1, GoldDeep}}));
    c.fill(horns, Paint::linear({0, 3}, {0, 32}, {{0, SteelLight}, {0.5f, Steel}, {1, SteelDark}}));
    bevel(c, horns, 1.0f, alpha(White, 0.6f), alpha(SteelDark, 0.6f));
    c.fill(v.body, Paint::radial({42, 42}, 36, {{0, t.light}, {0.5f, t.base}, {1, t.dark}}));
    membraneSpots(c, v.body, ctr, 28, t, 9);
    bevel(c, v.body, 1.6f, alpha(White, 0.45f), alpha(t.dark, 0.6f));
    // A crown band of gold across the brow marks the boss above every tier.
    c.save();
    // The band is a plain rectangle wider than the brow; the clip gives it ends that follow the
    // membrane.
    c.clip(v.body);
    Path band = Path::rect(20, 33, 60, 5);
    c.fill(band, Paint::linear({0, 33}, {0, 38}, {{0, GoldLight}, {1, GoldDark}}));
    for (int i = 0; i < 5; ++i) c.fill(Path::star(34 + static_cast<float>(i) * 8, 35.5f, 2.2f, 1, 4), White);
    c.restore();
    // The 6 is no real tier here: it just turns on both fangs and brows.
    face(c, {50, 53}, 1.05f, 6, 3);
    glint(c, {64, 36}, 4.5f, alpha(White, 0.9f));
    return c.toBitmap();
}

eng::Bitmap paintBossRing(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // With eight plates the teeth point 22.5 degrees off the axes, so tips at radius 51.5 reach
    // only about 47.6 units across or down and stay within the 50 available.
    paintRing(c,
              Tone{mix(SteelLight, BossHue.light, 0.3f), mix(SteelDark, BossHue.dark, 0.4f), Shadow, Shadow},
              8, 42, 47, true);
    return c.toBitmap();
}

eng::Bitmap paintBigMouth(int size) {
    Canvas c = unitCanvas(size, size, 100);
    Path lips = Path::ellipse(50, 50, 40, 30);
    Path maw = Path::ellipse(50, 51, 30, 20);
    c.fillBlurred(lips, alpha(Shadow, 0.35f), 3, {0, 3});
    c.stroke(lips, 5, mix(RedDark, Ink, 0.5f));
    c.fill(lips, Paint::linear({0, 20}, {0, 80}, {{0, rgb(0xFF8FA0)}, {0.5f, Red}, {1, RedDark}}));
    bevel(c, lips, 2, alpha(White, 0.5f), alpha(RedDark, 0.6f));
    c.stroke(maw, 3, mix(RedDark, Ink, 0.6f));
    c.fill(maw, Paint::radial({50, 54}, 30, 20, {{0, rgb(0x3A0A1E)}, {1, rgb(0x8A1A3A)}}));
    c.save();
    c.clip(maw);
    c.fill(Path::ellipse(50, 70, 16, 9),
           Paint::linear({0, 62}, {0, 78}, {{0, rgb(0xFF7A9A)}, {1, rgb(0xC23A5E)}}));
    Path teeth;
    for (int i = 0; i < 6; ++i) {
        float x = 25 + static_cast<float>(i) * 10;
        // Upper roots start at y = 28, above the maw's top at 31, and lower ones at 74, below its
        // bottom at 71. The clip trims both, so the teeth seem to grow from the lips. Lower tips
        // fall midway between upper ones.
        teeth.add(Path::polygon({{x, 28}, {x + 10, 28}, {x + 5, 40}}));
        if (i < 5) teeth.add(Path::polygon({{x + 5, 74}, {x + 15, 74}, {x + 10, 63}}));
    }
    c.stroke(teeth, 1.4f, alpha(Ink, 0.6f));
    c.fill(teeth, Paint::linear({0, 28}, {0, 74}, {{0, White}, {0.5f, CloudShade}, {1, White}}));
    c.restore();
    glint(c, {30, 28}, 6);
    return c.toBitmap();
}

eng::Bitmap paintShieldRing(int size) {
    Canvas c = unitCanvas(size, size, 100);
    Path bubble = Path::circle(50, 50, 45);
    c.fill(bubble,
           Paint::radial(
               {50, 50}, 45,
               {{0, alpha(ShieldCyan, 0)}, {0.7f, alpha(ShieldCyan, 0.12f)}, {1, alpha(ShieldCyan, 0.55f)}}));
    // A honeycomb of faint cells across the bubble.
    c.save();
    c.clip(bubble);
    Path cells;
    for (int row = -1; row < 9; ++row) {
        for (int col = -1; col < 9; ++col) {
            // Odd rows shift by half a cell, and row -1 does too because -1 % 2 is non-zero.
            // Neighbouring centres are then about 13 units apart in every direction.
            float cx = static_cast<float>(col) * 13 + (row % 2 ? 6.5f : 0),
                  cy = static_cast<float>(row) * 11.3f;
            std::vector<Vec2> hex;
            for (int k = 0; k < 6; ++k) hex.push_back(polar({cx, cy}, 7, 60.0f * static_cast<float>(k) + 30));
            cells.add(Path::polygon(hex));
        }
    }
    c.stroke(cells, 0.8f, alpha(White, 0.22f));
    c.restore();
    c.fillBlurred(Path::circle(50, 50, 45), alpha(ShieldCyan, 0.35f), 3, {}, 1);
    c.stroke(bubble, 2.6f, alpha(ShieldCyan, 0.95f));
    c.stroke(Path::circle(50, 50, 42.5f), 1.0f, alpha(White, 0.6f));
    Path arc = Path().moveTo(16, 42).quadTo(22, 18, 46, 11);
    c.stroke(arc, 4, alpha(White, 0.7f));
    glint(c, {74, 22}, 6);
    return c.toBitmap();
}

eng::Bitmap paintHealGlow(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // Additive blending applies to the halo alone. It must be switched back before the crosses,
    // whose dark outlines could not darken anything under it.
    c.setBlend(Blend::Add);
    c.fill(Path::circle(50, 50, 48),
           Paint::radial({50, 50}, 48,
                         {{0, alpha(Heal, 0.15f)}, {0.7f, alpha(Heal, 0.45f)}, {1, alpha(Heal, 0)}}));
    c.setBlend(Blend::Over);
    struct Cross {
        Vec2 at;
        float s;
    };
    for (const Cross& x : {Cross{{24, 30}, 7}, Cross{{76, 38}, 5}, Cross{{62, 78}, 6}}) {
        Path plus = Path::roundedRect(x.at.x - x.s, x.at.y - x.s * 0.35f, x.s * 2, x.s * 0.7f, x.s * 0.2f);
        // Both bars share one path, so the fill covers the outlines where they cross. For s = 7,
        // each bar is 14 long and 4.9 thick.
        plus.add(Path::roundedRect(x.at.x - x.s * 0.35f, x.at.y - x.s, x.s * 0.7f, x.s * 2, x.s * 0.2f));
        c.stroke(plus, 2, alpha(mix(Heal, Ink, 0.5f), 0.8f));
        c.fill(plus, Paint::linear({0, x.at.y - x.s}, {0, x.at.y + x.s}, {{0, White}, {1, Heal}}));
    }
    return c.toBitmap();
}

}  // namespace vx::art
