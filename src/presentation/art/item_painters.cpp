// Currencies, crates and the parking pads of the airfield.
#include <algorithm>
#include <cmath>

#include "presentation/art/art_kit.h"
#include "presentation/art/sprites.h"

namespace vx::art {

namespace {

using namespace palette;

// Paints the currency symbols, the supply crate, the parking pad and the grade star as bitmaps.
// Each function works alone on its own 100-unit canvas, so the requested size changes only the
// scale, while a level or a flag picks colours and details. Shapes are laid from back to front,
// typically shadow, outline, fill and then highlights, so moving a step changes what covers what.
// Outlines are mostly stroked before the fill, which then hides the inner half of the stroke.
const Tone kGold{GoldLight, Gold, GoldDark, GoldDeep};

}  // namespace

eng::Bitmap paintCoin(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // Both discs have radius 42, and the second sits five units lower. The face therefore leaves a
    // crescent of it showing at the bottom, up to five units high.
    Path rim = Path::circle(50, 47, 42);
    Path edge = Path::circle(50, 52, 42);
    c.fillBlurred(edge, alpha(Shadow, 0.35f), 3, {0, 3});
    // The coin's thickness shows below its face.
    c.stroke(edge, 5, GoldDeep);
    c.fill(edge, Paint::linear({0, 50}, {0, 94}, {{0, GoldDark}, {1, GoldDeep}}));
    c.stroke(rim, 5, GoldDeep);
    c.fill(rim, Paint::linear({0, 5}, {0, 89}, {{0, GoldLight}, {0.5f, Gold}, {1, GoldDark}}));
    bevel(c, rim, 2.5f, alpha(White, 0.7f), alpha(GoldDeep, 0.4f));
    // The inner face sits lower than the rim: lit from below, shaded above.
    Path face = Path::circle(50, 47, 31);
    c.fill(face, Paint::linear({0, 16}, {0, 78}, {{0, GoldDark}, {0.6f, Gold}, {1, GoldLight}}));
    c.stroke(face, 1.6f, alpha(GoldDeep, 0.6f));
    Path star = Path::star(50, 48, 20, 8.5f, 5);
    // A dark copy two units lower goes under the star, which makes it look raised from the face.
    c.fill(star.transformed(Affine::translation(0, 2)), alpha(GoldDeep, 0.55f));
    c.fill(star, Paint::linear({0, 28}, {0, 66}, {{0, White}, {0.35f, GoldLight}, {1, Gold}}));
    // A sweep of shine across the face.
    c.save();
    // The shine bands have corners outside the coin, so they are clipped to the rim. The glint
    // comes after the restore because it may reach past the edge.
    c.clip(rim);
    c.fill(Path::polygon({{8, 40}, {40, 6}, {54, 6}, {14, 54}}), alpha(White, 0.35f));
    c.fill(Path::polygon({{22, 62}, {64, 12}, {70, 14}, {26, 68}}), alpha(White, 0.2f));
    c.restore();
    glint(c, {73, 20}, 10);
    return c.toBitmap();
}

eng::Bitmap paintGem(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // The outline uses only the four outer points and the tip; il and ir lie inside it and serve
    // the facets alone.
    const Vec2 tl{31, 18}, tr{69, 18}, l{10, 38}, r{90, 38}, il{38, 38}, ir{62, 38}, tip{50, 90};
    Path outline = Path::polygon({tl, tr, r, tip, l});
    c.fillBlurred(outline, alpha(Shadow, 0.35f), 3, {0, 4});
    c.stroke(outline, 5, GemDeep, LineCap::Round);
    c.fill(outline, Paint::linear({20, 15}, {80, 90},
                                  {{0, GemCyan}, {0.45f, GemBlue}, {0.75f, GemViolet}, {1, GemMagenta}}));
    // Facets, each lit a little differently.
    struct Facet {
        std::vector<Vec2> pts;
        eng::Color tint;
    };
    // The six facets share these points and tile the whole outline without gaps or overlap. Their
    // tints are translucent, so the gradient shows through, with lighter ones on the left and
    // darker ones on the right. A point moved above moves the neighbouring facets with it.
    const Facet facets[] = {
        {{tl, tr, ir, il}, alpha(White, 0.45f)},   {{l, tl, il}, alpha(White, 0.3f)},
        {{ir, tr, r}, alpha(GemDeep, 0.15f)},      {{l, il, tip}, alpha(White, 0.12f)},
        {{il, ir, tip}, alpha(GemMagenta, 0.25f)}, {{ir, r, tip}, alpha(GemDeep, 0.35f)},
    };
    for (const Facet& f : facets) c.fill(Path::polygon(f.pts), f.tint);
    // The seams need a second pass, because a neighbour's fill would otherwise cover half of a
    // line already drawn.
    for (const Facet& f : facets) c.stroke(Path::polygon(f.pts), 1.1f, alpha(White, 0.45f));
    c.fill(Path::polygon({{34, 21}, {48, 21}, {40, 35}}), alpha(White, 0.7f));
    glint(c, {70, 26}, 11);
    glint(c, {30, 62}, 6, alpha(White, 0.85f));
    return c.toBitmap();
}

eng::Bitmap paintKey(int size) {
    Canvas c = unitCanvas(size, size, 100);
    // The key is described upright, with its ring at the top and its teeth to the right, and this
    // transform tilts all of it by 40 degrees about the centre.
    c.translate(50, 50);
    c.rotate(40);
    c.translate(-50, -50);
    Path key = Path::circle(50, 28, 19);
    key.add(Path::circle(50, 28, 8).reversed());
    // The shaft starts at y 40, inside the ring that ends at 47 but below the hole that ends at
    // 36, so it joins the ring without closing the hole.
    key.add(Path::roundedRect(44.5f, 40, 11, 50, 3));
    key.add(Path::roundedRect(50, 68, 17, 7, 2));
    key.add(Path::roundedRect(50, 80, 13, 7, 2));
    Tone tone{KeyLight, Key, KeyDark, mix(KeyDark, Ink, 0.45f)};
    c.fillBlurred(key, alpha(Shadow, 0.35f), 3, {-2.5f, 3});
    c.stroke(key, 5, tone.outline);
    c.fill(key, Paint::linear({32, 0}, {68, 0}, {{0, tone.light}, {0.45f, tone.base}, {1, tone.dark}}));
    bevel(c, key, 2, alpha(White, 0.6f), alpha(KeyDark, 0.5f));
    c.fill(Path::circle(50, 28, 12.5f).add(Path::circle(50, 28, 8.5f).reversed()), alpha(KeyDark, 0.35f));
    c.fill(Path::roundedRect(47, 44, 2.5f, 40, 1.2f), alpha(White, 0.45f));
    c.fill(Path::star(50, 14.5f, 3.2f, 1.4f, 4), alpha(White, 0.9f));
    // Drops the tilt and returns to the plain 100-unit scale, so the glint is placed and drawn
    // upright. Width serves for both axes because the canvas is square.
    c.setTransform(Affine::scaling(static_cast<float>(c.width()) / 100, static_cast<float>(c.width()) / 100));
    glint(c, {28, 24}, 9);
    return c.toBitmap();
}

eng::Bitmap paintCrate(int size, int level) {
    // Levels outside 1 to 40 are clamped first, then grouped by five: 1 to 5 give band 0, 16 gives
    // 15 / 5 = 3, and 40 gives 39 / 5 = 7. The remainder below keeps the index valid if there are
    // fewer liveries than bands.
    int band = (std::clamp(level, 1, 40) - 1) / 5;
    const Hue& hue = Liveries[static_cast<size_t>(band) % Liveries.size()];
    // Wood for the early bands, steel for the middle, dark steel with gold for the grand ones.
    Tone box = band < 3   ? Tone{WoodLight, Wood, WoodDark, mix(WoodDark, Ink, 0.5f)}
               : band < 6 ? Tone{SteelLight, Steel, SteelDark, mix(SteelDark, Ink, 0.5f)}
                          : Tone{mix(SteelDark, hue.light, 0.25f), mix(TarmacDark, hue.dark, 0.3f),
                                 mix(Ink, hue.dark, 0.2f), Shadow};
    // Wooden and steel boxes share steel fittings; gold ones start at band 6, which is level 31.
    Tone trim = band < 6 ? Tone{SteelLight, Steel, SteelDark, mix(SteelDark, Ink, 0.5f)} : kGold;
    Tone strap = toneOf(hue);

    Canvas c = unitCanvas(size, size, 100);
    c.fill(Path::ellipse(50, 91, 36, 6),
           Paint::radial({50, 91}, 36, 6, {{0, alpha(Shadow, 0.4f)}, {1, alpha(Shadow, 0)}}));

    // The parachute, open above the box, its lines running down to the box's top corners.
    Path canopy;
    canopy.moveTo(14, 26).cubicTo(14, -2, 86, -2, 86, 26);
    // The dome's curve ends at the right, so the hem is drawn from right to left. Its four
    // scallops of 18 units fill the 72 between x 14 and 86; the first runs from 86 to 68. The
    // control point at y 20 lifts the middle of each to y 23.
    for (int i = 3; i >= 0; --i) {
        float x0 = 14 + static_cast<float>(i + 1) * 18, x1 = 14 + static_cast<float>(i) * 18;
        canopy.quadTo((x0 + x1) * 0.5f, 20, x1, 26);
    }
    canopy.close();
    Path lines;
    for (float x : {14.0f, 32.0f, 50.0f, 68.0f, 86.0f}) {
        // The two left lines meet at x 24, the two right ones at x 76, and the middle one drops
        // straight down. They are drawn before the canopy and the box, which cover their ends.
        float to = x < 50 ? 24.0f : x > 50 ? 76.0f : 50.0f;
        lines.moveTo(x, 25).lineTo(to, 37);
    }
    c.stroke(lines, 2.2f, alpha(Ink, 0.75f));
    c.stroke(lines, 0.9f, SteelLight);
    piece(c, canopy, strap, Shade::Dome, 1.8f, 1.5f);
    c.save();
    // The seams and the pale panel run up to y 2 or 3, while the dome peaks at about y 5, so the
    // clip trims them to its curve.
    c.clip(canopy);
    Path gores;
    for (float x : {32.0f, 50.0f, 68.0f})
        gores.moveTo(x, 26).quadTo(50 + (x - 50) * 0.5f, 4, 50 + (x - 50) * 0.3f, 2);
    c.stroke(gores, 1.2f, alpha(strap.dark, 0.55f));
    Path panels = Path().moveTo(32, 26).quadTo(41, 4, 45, 3).lineTo(55, 3).quadTo(59, 4, 68, 26).close();
    c.fill(panels, alpha(White, 0.35f));
    c.restore();

    // The box: a lit top face above the front face.
    Path top = Path::polygon({{22, 36}, {78, 36}, {86, 46}, {14, 46}});
    Path front = Path::roundedRect(14, 46, 72, 42, 3);
    // Both outlines precede both fills, so the fills cover the ink along the shared edge at y 46
    // and only the box's silhouette stays outlined.
    c.stroke(top, 3.6f, box.outline);
    c.stroke(front, 3.6f, box.outline);
    c.fill(top, Paint::linear({0, 36}, {0, 46}, {{0, lighten(box.light, 0.2f)}, {1, box.light}}));
    c.fill(front, Paint::linear({0, 46}, {0, 88}, {{0, box.base}, {1, box.dark}}));
    bevel(c, front, 1.6f, alpha(White, 0.4f), alpha(box.dark, 0.5f));
    c.save();
    c.clip(front);
    if (band < 3) {
        // Three seams split the front's 42 units into four planks of 10.5 each: 46 + 10.5 = 56.5,
        // and so on.
        for (float y : {56.5f, 67.0f, 77.5f})
            c.stroke(Path().moveTo(14, y).lineTo(86, y), 1.2f, alpha(box.outline, 0.55f));
        c.stroke(Path().moveTo(18, 50).lineTo(82, 84), 4, alpha(box.dark, 0.45f));
    } else {
        // The steel seams leave x 45 to 55 free, where the strap will lie.
        for (float x : {26.0f, 38.0f, 62.0f, 74.0f})
            c.stroke(Path().moveTo(x, 48).lineTo(x, 86), 1.2f, alpha(box.outline, 0.35f));
    }
    c.restore();
    // Corner brackets.
    for (Vec2 at : {Vec2{14, 46}, Vec2{78, 46}, Vec2{14, 80}, Vec2{78, 80}}) {
        Path p = Path::roundedRect(at.x, at.y, 8, 8, 1.5f);
        piece(c, p, trim, Shade::Dome, 0.8f, 0.8f);
        c.fill(Path::circle(at.x + 4, at.y + 4, 1.2f), alpha(trim.outline, 0.8f));
    }
    // The harness strap with its buckle, in the band's colour.
    Path band1 = Path::rect(45, 36, 10, 52);
    piece(c, band1, strap, Shade::Cylinder, 0.8f, 0.8f);
    Path buckle = Path::roundedRect(42, 58, 16, 12, 2.5f);
    piece(c, buckle, kGold, Shade::Dome, 1.0f, 1.0f);
    c.fill(Path::roundedRect(46, 61, 8, 6, 1.5f), alpha(GoldDeep, 0.8f));
    // Higher bands earn a star for each step of grandeur.
    int stars = band % 4;
    for (int i = 0; i < stars; ++i) {
        // Centres the row on x 50 with 9 units between stars: two stand at 45.5 and 54.5, three at
        // 41, 50 and 59.
        float x = 50 + (static_cast<float>(i) - static_cast<float>(stars - 1) * 0.5f) * 9;
        c.fill(Path::star(x, 41, 3.6f, 1.6f, 5), band >= 6 ? Gold : White);
    }
    glint(c, {24, 39}, 5, alpha(White, 0.9f));
    return c.toBitmap();
}

eng::Bitmap paintSlot(int size, bool highlighted) {
    Canvas c = unitCanvas(size, size, 100);
    Path pad = Path::roundedRect(6, 6, 88, 88, 16);
    // The glow goes down first so that the pad covers its middle and only the halo around the edge
    // shows.
    if (highlighted) c.fillBlurred(pad, alpha(MarkingYellow, 0.9f), 4, {}, 2);
    c.fill(Path::roundedRect(6, 9, 88, 88, 16), alpha(Shadow, 0.35f));
    c.fill(pad, Paint::linear({0, 6}, {0, 94}, {{0, highlighted ? TarmacLight : Tarmac}, {1, TarmacDark}}));
    Path inner = Path::roundedRect(12, 12, 76, 76, 11);
    c.fill(inner, Paint::radial({50, 40}, 60,
                                {{0, highlighted ? lighten(TarmacLight, 0.15f) : TarmacLight},
                                 {1, highlighted ? TarmacLight : Tarmac}}));
    // The dark and light colours are swapped compared with the other bevels here, so the stand
    // looks sunk into the pad.
    bevel(c, inner, 1.5f, alpha(Shadow, 0.35f), alpha(White, 0.15f));
    // Parking markings: a dashed stand ring with a centre cross, and yellow corner brackets.
    eng::Color mark = highlighted ? MarkingYellow : alpha(Marking, 0.5f);
    Path dashes;
    for (int i = 0; i < 12; ++i) {
        // Each dash fills 18 of its 30 degrees, starting 6 in: the first runs from 6 to 24
        // degrees, which leaves gaps of 12. Three short chords of 6 degrees follow the curve
        // closely enough.
        float a0 = static_cast<float>(i) * 30.0f + 6.0f;
        Path dash;
        for (int k = 0; k <= 3; ++k) {
            float a = (a0 + static_cast<float>(k) * 6.0f) * 3.14159265f / 180.0f;
            Vec2 v{50 + 24 * std::cos(a), 50 + 24 * std::sin(a)};
            if (k == 0) {
                dash.moveTo(v);
            } else {
                dash.lineTo(v);
            }
        }
        dashes.add(dash);
    }
    // Butt caps keep the gaps open; round ones would add 1.2 units to both ends of each dash, and
    // a gap is only about 5 units long.
    c.stroke(dashes, 2.4f, mark, LineCap::Butt);
    c.stroke(Path().moveTo(50, 43).lineTo(50, 57).moveTo(43, 50).lineTo(57, 50), 2.0f, alpha(mark, 0.8f));
    eng::Color corner = highlighted ? White : MarkingYellow;
    for (int i = 0; i < 4; ++i) {
        c.save();
        c.translate(50, 50);
        // One bracket is described for the top left corner and turned by 0, 90, 180 and 270
        // degrees. The restore stops the turns from adding up.
        c.rotate(90.0f * static_cast<float>(i));
        c.translate(-50, -50);
        // The ink line is wider and one unit longer at each end, so it still shows as a thin
        // border around the bracket drawn over it.
        c.stroke(Path().moveTo(17, 32).lineTo(17, 17).lineTo(32, 17), 3.2f, alpha(Ink, 0.35f));
        c.stroke(Path().moveTo(17, 31).lineTo(17, 17).lineTo(31, 17), 2.2f, corner);
        c.restore();
    }
    c.stroke(pad, highlighted ? 3.0f : 1.6f, highlighted ? MarkingYellow : alpha(Ink, 0.6f));
    return c.toBitmap();
}

// A grade star of a task row: gold once the grade is claimed, a pale socket while it waits.
eng::Bitmap paintGradeStar(int size, bool earned) {
    Canvas c = unitCanvas(size, size, 100);
    Path star = Path::star(50, 52, 44, 20, 5);
    if (earned) {
        c.fillBlurred(star, alpha(Shadow, 0.35f), 3, {0, 3});
        c.stroke(star, 6, GoldDeep, LineCap::Round);
        c.fill(star,
               Paint::linear({0, 10}, {0, 92}, {{0, White}, {0.3f, GoldLight}, {0.7f, Gold}, {1, GoldDark}}));
        glint(c, {40, 34}, 7);
    } else {
        // Both colours are translucent, so the row's own background shows through the unclaimed
        // star. It uses the same path and stroke width as the gold one, so a star keeps its size
        // when it is claimed.
        c.stroke(star, 6, alpha(GoldDeep, 0.35f), LineCap::Round);
        c.fill(star, alpha(Shadow, 0.18f));
    }
    return c.toBitmap();
}

}  // namespace vx::art
