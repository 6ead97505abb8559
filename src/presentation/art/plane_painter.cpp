// The forty planes: eight airframe families, five levels each.
#include <algorithm>

#include "presentation/art/plane_parts.h"
#include "presentation/art/sprites.h"

namespace vx::art {

namespace {

using namespace palette;
// Some coordinates below are offsets added to A, while others, such as the panel line through
// 44.5, 50 and 55.5, are absolute. Changing the axis would therefore not move every detail with
// it.
constexpr float A = PlaneShop::kAxis;

Tone steelTone() { return toneOf({SteelLight, Steel, SteelDark}); }

// 1-5: a small propeller trainer.
void trainer(PlaneShop& s) {
    // The step thresholds add up: a plane that earns the parts of step 3 also keeps the stripe of
    // step 1 and the lights of step 2. The other families follow the same pattern.
    const PlaneLook& k = s.look();
    s.part(s.surfaces({0, 77}, {15, 79}, {15, 85}, {0, 86}, 2.5f), k.body, Shade::Plate);
    // The wing outline is kept in a variable because the stripe needs the same path after the wing
    // itself has been drawn.
    Path wing = s.surfaces({0, 36}, {38, 38.5f}, {38, 48}, {0, 51}, 4.5f);
    if (k.step >= 3) {
        for (float side : {-1.0f, 1.0f}) {
            // These reach from y 33 to 45, ahead of the wing's front edge at about 38. They come
            // before the wing so that it covers their rear part.
            s.part(Path::ellipse(A + side * 25, 39, 2.2f, 6), steelTone(), Shade::Cylinder, 1.2f);
        }
    }
    s.part(wing, k.body, Shade::Plate);
    if (k.step >= 1) s.stripe(wing, 27, 31, k.accent.base);
    s.panelLine({{56, 48.5f}, {80, 46.6f}});
    if (k.step >= 4) s.roundel({A + 19, 43}, 3.2f);
    s.part(s.fuselage(13, 87, 6.5f, 36, 1.8f, 0.9f), k.body, Shade::Cylinder);
    // Starting half the width left of A centres the strip, and a radius of half the width makes
    // its ends semicircles. The same arithmetic is used for the other narrow strips.
    s.part(Path::roundedRect(A - 1.2f, 72, 2.4f, 16, 1.2f), k.accent, Shade::Cylinder, 0.8f);
    s.panelLine({{44.5f, 22}, {50, 23.2f}, {55.5f, 22}});
    s.canopy({A, 41}, 3.6f, 6.5f);
    s.propeller({A, 12}, 13, k.step >= 2 ? 3 : 2);
    if (k.step >= 2) s.wingLights({A + 37, 43.5f}, 1.3f);
}

// 6-10: twin-boom propeller fighter.
void twinBoom(PlaneShop& s) {
    const PlaneLook& k = s.look();
    s.part(s.surfaces({0, 80}, {19, 80}, {19, 86}, {0, 86}, 1.5f), k.body, Shade::Plate);
    Path wing = s.surfaces({0, 38}, {44, 42}, {44, 49}, {0, 54}, 3.5f);
    if (k.step >= 3) {
        for (float side : {-1.0f, 1.0f}) {
            // Only the distance 31 is multiplied by side; the half width 1.3 is subtracted on both
            // sides, which keeps each part centred on its own line.
            s.part(Path::roundedRect(A + side * 31 - 1.3f, 33, 2.6f, 13, 1.3f), k.accent, Shade::Cylinder,
                   1.0f);
        }
    }
    s.part(wing, k.body, Shade::Plate);
    if (k.step >= 1) s.stripe(wing, 35, 39, k.accent.base);
    s.panelLine({{68, 50.5f}, {90, 48.3f}});
    for (float side : {-1.0f, 1.0f}) {
        // The boom is shaped on the axis and then shifted by 16 units. The accent strips and the
        // propellers repeat that 16, so they must change together.
        Path boom = s.fuselage(20, 90, 4.2f, 38, 2.2f, 0.8f).transformed(Affine::translation(side * 16, 0));
        s.part(boom, k.body, Shade::Cylinder);
        s.part(Path::roundedRect(A + side * 16 - 1, 79, 2, 12, 1), k.accent, Shade::Cylinder, 0.8f);
    }
    if (k.step >= 4) s.roundel({A + 27, 45}, 3.0f);
    s.part(s.fuselage(15, 62, 6.5f, 34, 3, 0.95f), k.body, Shade::Cylinder);
    s.canopy({A, 33}, 3.6f, 7);
    // The propellers sit at y 20, the same value that starts the booms, and come last so that they
    // lie over them.
    for (float side : {-1.0f, 1.0f}) s.propeller({A + side * 16, 20}, 9.5f, 3);
    if (k.step >= 2) s.wingLights({A + 43, 45.5f}, 1.3f);
}

// 11-15: straight-wing jet with tip tanks.
void straightJet(PlaneShop& s) {
    const PlaneLook& k = s.look();
    // The flame comes before the airframe, so the fuselage drawn later can cover its root; both
    // use y 91.
    s.jetFlame({A, 91}, 3.2f, 9);
    s.part(s.surfaces({0, 77}, {17, 81}, {17, 87}, {0, 89}, 2), k.body, Shade::Plate);
    Path wing = s.surfaces({0, 42}, {36, 47}, {36, 55}, {0, 60}, 1.5f);
    if (k.step >= 3) {
        for (float side : {-1.0f, 1.0f}) {
            s.part(Path::ellipse(A + side * 22, 46, 2, 8), steelTone(), Shade::Cylinder, 1.0f);
        }
    }
    s.part(wing, k.body, Shade::Plate);
    if (k.step >= 1) s.stripe(wing, 26, 30, k.accent.base);
    s.panelLine({{57, 58}, {82, 53.8f}});
    for (float side : {-1.0f, 1.0f})
        s.part(Path::ellipse(A + side * 37, 50, 3, 9.5f), k.accent, Shade::Cylinder, 1.2f);
    if (k.step >= 4) s.roundel({A + 20, 51}, 2.8f);
    s.part(s.fuselage(7, 91, 6, 40, 3.4f, 0.35f), k.body, Shade::Cylinder);
    s.intake({A + 6.4f, 36}, 1.8f, 3.6f);
    s.part(Path::roundedRect(A - 1.1f, 70, 2.2f, 20, 1.1f), k.accent, Shade::Cylinder, 0.8f);
    s.canopy({A, 26}, 3.2f, 7);
    // At this height the lights sit by the noses of the tip tanks, which begin at y 40.5, and not
    // on the wing edge.
    if (k.step >= 2) s.wingLights({A + 37, 41}, 1.3f);
}

// 16-20: swept-wing jet.
void sweptJet(PlaneShop& s) {
    const PlaneLook& k = s.look();
    s.jetFlame({A, 92}, 3.8f, 10);
    s.part(s.surfaces({0, 75}, {18, 86}, {18, 90}, {0, 88}, 1.5f), k.body, Shade::Plate);
    Path wing = s.surfaces({0, 37}, {40, 62}, {40, 68}, {0, 62}, 2);
    if (k.step >= 3) {
        for (float side : {-1.0f, 1.0f}) {
            // The front edge runs from y 37 at the root to 62 at 40 units out, so it is near 50
            // here and near 56 at 30 units. Starting at 44 and 52, both pairs stick out ahead of
            // the sweep.
            s.part(Path::roundedRect(A + side * 21 - 1.2f, 44, 2.4f, 14, 1.2f), steelTone(), Shade::Cylinder,
                   1.0f);
            s.part(Path::roundedRect(A + side * 30 - 1.0f, 52, 2.0f, 11, 1.0f), steelTone(), Shade::Cylinder,
                   1.0f);
        }
    }
    s.part(wing, k.body, Shade::Plate);
    if (k.step >= 1) s.stripe(wing, 31, 35, k.accent.base);
    s.panelLine({{58, 62}, {85, 64.5f}});
    if (k.step >= 4) s.roundel({A + 22, 56}, 2.8f);
    s.part(s.fuselage(5, 92, 6.5f, 42, 4, 0.3f), k.body, Shade::Cylinder);
    s.intake({A + 6.8f, 34}, 1.9f, 4);
    s.part(Path::roundedRect(A - 1.2f, 66, 2.4f, 24, 1.2f), k.accent, Shade::Cylinder, 0.8f);
    s.canopy({A, 24}, 3.2f, 7);
    if (k.step >= 2) s.wingLights({A + 40, 65}, 1.4f);
}

// 21-25: delta wing.
void delta(PlaneShop& s) {
    const PlaneLook& k = s.look();
    s.jetFlame({A, 92}, 4.2f, 11);
    Path wing = s.surfaces({0, 26}, {40, 77}, {40, 83}, {0, 84}, 2.5f);
    s.part(wing, k.body, Shade::Plate);
    if (k.step >= 1) s.stripe(wing, 24, 28, k.accent.base);
    s.panelLine({{58, 80}, {88, 80.5f}});
    s.panelLine({{62, 46}, {70, 80}}, 0.25f);
    s.trimLine({{57.5f, 34}, {88.5f, 76}}, 1.0f, k.trim);
    if (k.step >= 3) {
        // Drawn over the wing but before the fuselage, which covers its root. Its tip ends at y
        // 41, ahead of the wing's front edge, which is near 45 at that distance.
        s.part(s.surfaces({0, 30}, {15, 37}, {15, 41}, {0, 41}, 1.5f), k.accent, Shade::Plate, 1.2f);
    }
    if (k.step >= 4) s.roundel({A + 20, 66}, 3.0f);
    s.part(s.fuselage(4, 92, 6, 45, 4.4f, 0.25f), k.body, Shade::Cylinder);
    s.intake({A + 6.2f, 40}, 1.8f, 4);
    s.part(Path::roundedRect(A - 1.3f, 62, 2.6f, 29, 1.3f), k.accent, Shade::Cylinder, 0.8f);
    s.canopy({A, 22}, 3, 7.5f);
    if (k.step >= 2) s.wingLights({A + 39, 80}, 1.4f);
}

// 26-30: heavy twin-engine (four engines from the fourth level of the band).
void heavy(PlaneShop& s) {
    const PlaneLook& k = s.look();
    // Distances of the engines from the axis. The flames and the pods both loop over this list, so
    // a new entry adds a matching pair of each.
    std::vector<float> engines{21};
    if (k.step >= 3) engines.push_back(35);
    for (float x : engines) {
        for (float side : {-1.0f, 1.0f}) s.jetFlame({A + side * x, 63}, 2.8f, 8);
    }
    s.part(s.surfaces({0, 78}, {22, 82}, {22, 89}, {0, 90}, 2), k.body, Shade::Plate);
    for (float side : {-1.0f, 1.0f}) {
        s.part(Path::roundedRect(A + side * 22 - 1.5f, 75, 3, 17, 1.5f), k.accent, Shade::Cylinder, 1.0f);
    }
    Path wing = s.surfaces({0, 34}, {47, 44}, {47, 51}, {0, 57}, 3);
    s.part(wing, k.body, Shade::Plate);
    if (k.step >= 1) s.stripe(wing, 40, 44, k.accent.base);
    s.panelLine({{60, 55.5f}, {92, 50.5f}});
    s.trimLine({{59, 36}, {95, 44}}, 0.9f, k.trim);
    for (float x : engines) {
        for (float side : {-1.0f, 1.0f}) {
            // The pod ends at y 63, where its flame was placed earlier; moving one means moving
            // the other.
            Path pod = s.fuselage(28, 63, 4.2f, 40, 2.8f, 0.9f).transformed(Affine::translation(side * x, 0));
            s.part(pod, k.step >= 2 ? k.accent : steelTone(), Shade::Cylinder);
            Path mouth = Path::ellipse(A + side * x, 29.8f, 2.6f, 1.2f);
            // The mouth is a plain dark fill laid on the finished pod, so it has to follow the
            // pod's part() call.
            s.canvas().fill(mouth, mix(Ink, Shadow, 0.5f));
        }
    }
    if (k.step >= 4) s.roundel({A + 29, 47}, 3.0f);
    s.part(s.fuselage(6, 92, 9, 38, 3.5f, 0.95f), k.body, Shade::Cylinder);
    s.panelLine({{50, 28}, {50, 85}}, 0.2f);
    s.canopy({A, 15}, 5, 4);
    if (k.step >= 2) s.wingLights({A + 46, 47.5f}, 1.5f);
}

// 31-35: forward-swept stealth fighter with canards.
void stealth(PlaneShop& s) {
    const PlaneLook& k = s.look();
    for (float side : {-1.0f, 1.0f}) s.jetFlame({A + side * 3.2f, 92}, 2.8f, 10);
    // Smaller y is nearer the nose, so a tip at 38 against a root at 56 gives the forward sweep.
    Path wing = s.surfaces({0, 56}, {40, 38}, {42, 46}, {0, 80}, 1.2f);
    s.part(wing, k.body, Shade::Plate);
    if (k.step >= 1) s.stripe(wing, 30, 33, k.accent.base);
    s.trimLine({{58, 53}, {90, 38.6f}}, 0.9f, k.trim);
    s.panelLine({{58, 74}, {91, 47}});
    if (k.step >= 3) {
        for (float side : {-1.0f, 1.0f}) {
            s.part(Path::roundedRect(A + side * 25 - 1.1f, 47, 2.2f, 11, 1.1f), k.accent, Shade::Cylinder,
                   0.9f);
        }
    }
    s.part(s.surfaces({0, 27}, {21, 31}, {21, 36}, {0, 40}, 1), k.body, Shade::Plate, 1.3f);
    for (float side : {-1.0f, 1.0f}) {
        // For side -1 the same point order runs counter-clockwise; roundedPolygon detects this and
        // reverses it. The single radius applies to all four corners.
        Path fin = Path::roundedPolygon(
            {{A + side * 5, 74}, {A + side * 12, 82}, {A + side * 12, 88}, {A + side * 5, 86}}, {0.8f});
        s.part(fin, k.accent, Shade::Plate, 1.0f);
    }
    // Seven points and seven radii, matched by position. The first and last lie on the axis and
    // are not doubled, so the full outline has 12 points. The last radius is 0 because the tail
    // edge runs straight across the axis.
    Path body = Path::symmetric(
        {{A, 3}, {A + 3.5f, 12}, {A + 7.5f, 30}, {A + 8.5f, 62}, {A + 7, 84}, {A + 5, 93}, {A, 93}}, A,
        {1.2f, 1.5f, 2, 2, 2, 1, 0});
    s.part(body, k.body, Shade::Cylinder);
    s.panelLine({{A + 3.5f, 12}, {A + 5.5f, 32}, {A + 5.5f, 80}}, 0.3f);
    s.trimLine({{A + 3.6f, 13}, {A + 7.4f, 30}}, 0.7f, k.accent.light);
    s.canopy({A, 24}, 3, 7.5f);
    // The comma operator joins both calls into one statement, so the condition governs the left
    // badge as well.
    if (k.step >= 4) s.starBadge({A + 24, 55}, 3.2f), s.starBadge({A - 24, 55}, 3.2f);
    if (k.step >= 2) s.wingLights({A + 41, 42}, 1.4f);
}

// 36-40: the grand flying wing with a star-fighter core.
void flyingWing(PlaneShop& s) {
    const PlaneLook& k = s.look();
    std::vector<float> engines{16};
    if (k.step >= 3) engines.push_back(27);
    for (float x : engines) {
        for (float side : {-1.0f, 1.0f}) s.jetFlame({A + side * x, 70}, 2.4f, 8);
    }
    s.jetFlame({A, 91}, 3.6f, 11);
    // Nine points with one radius each; the y values from 65 to 74 zigzag to form the notched rear
    // edge. A point added here needs its radius at the same position.
    Path wing = Path::symmetric({{A, 14},
                                 {A + 43, 57},
                                 {A + 43, 63},
                                 {A + 35, 65},
                                 {A + 29, 60},
                                 {A + 22, 71},
                                 {A + 14, 64},
                                 {A + 6, 74},
                                 {A, 74}},
                                A, {3, 2.5f, 2.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 0});
    s.part(wing, k.body, Shade::Plate, 1.8f);
    // A broad accent chevron just inside the leading edge.
    s.canvas().save();
    // The clip is bracketed by save and restore, because otherwise it would also cut off the parts
    // drawn later.
    s.canvas().clip(wing);
    // The stroke's tip lies 7 units behind the wing's and its arms run almost parallel to the
    // front edge. They end 44 units out, past the wing's 43, so the clip trims them to the
    // outline.
    s.canvas().stroke(Path().moveTo(A - 44, 66).lineTo(A, 21).lineTo(A + 44, 66), 3.2f,
                      alpha(k.accent.base, 0.9f), LineCap::Butt);
    s.canvas().restore();
    if (k.step >= 1) s.stripe(wing, 34, 38, k.accent.base);
    s.trimLine({{53, 17.5f}, {92, 57.5f}}, 1.3f, Gold);
    s.panelLine({{58, 56}, {88, 61}});
    for (float x : engines) {
        for (float side : {-1.0f, 1.0f}) {
            Path pod = s.fuselage(46, 70, 3.4f, 58, 2.4f, 0.9f).transformed(Affine::translation(side * x, 0));
            // The body tones move one place darker: base serves as highlight, dark as body, and a
            // still darker shade is derived. This sets the pods apart from the wing in any livery.
            Tone dark{k.body.base, k.body.dark, darken(k.body.dark, 0.35f), k.body.outline};
            s.part(pod, dark, Shade::Cylinder, 1.2f);
            // The band is as wide as twice 3.4, the pod's half width, so a change to the pod's
            // width needs the same change here.
            s.canvas().fill(Path::rect(A + side * x - 3.4f, 62, 6.8f, 2), alpha(Gold, 0.95f));
            s.canvas().fill(Path::ellipse(A + side * x, 49, 1.8f, 0.9f), mix(Ink, Shadow, 0.5f));
        }
    }
    s.starBadge({A + 34, 55}, 3.4f);
    s.starBadge({A - 34, 55}, 3.4f);
    s.part(s.fuselage(4, 91, 7, 42, 4.2f, 0.45f), k.body, Shade::Cylinder);
    s.trimLine({{A + 2.5f, 10}, {A + 6.4f, 30}}, 0.9f, Gold);
    s.panelLine({{A + 4, 50}, {A + 4, 86}}, 0.3f);
    s.canopy({A, 26}, 3.4f, 8);
    // This badge has to come after the fuselage, which would otherwise cover it.
    if (k.step >= 4) s.starBadge({A, 56}, 4.5f);
    if (k.step >= 2) s.wingLights({A + 42, 60}, 1.5f);
}

}  // namespace

eng::Bitmap paintPlane(int level, int size) {
    PlaneLook look = PlaneLook::forLevel(level);
    Canvas c = unitCanvas(size, size, 100);
    // Each level flies a little larger, so the merge ladder reads at a glance.
    // The grand ones keep a margin for their aura and exhaust inside the square.
    float grow = 0.76f + 0.13f * static_cast<float>(look.level - 1) / 39.0f;
    // Together the three calls scale about the point (A, 49), which stays in place, and they must
    // precede all drawing. The factor runs from 0.76 at level 1 to 0.89 at level 40; level 20 gets
    // about 0.82.
    c.translate(A, 49);
    c.scale(grow, grow);
    c.translate(-A, -49);
    // The picture is read back from c at the end, so the shop has to draw on this canvas, with the
    // scaling already set.
    PlaneShop shop(c, look);
    switch (look.band) {
        case 0:
            trainer(shop);
            break;
        case 1:
            twinBoom(shop);
            break;
        case 2:
            straightJet(shop);
            break;
        case 3:
            sweptJet(shop);
            break;
        case 4:
            delta(shop);
            break;
        case 5:
            heavy(shop);
            break;
        case 6:
            stealth(shop);
            break;
        // Band 7 lands here, and so would any value outside 0 to 6, so some plane is drawn in each
        // case.
        default:
            flyingWing(shop);
            break;
    }
    // Runs after the family's parts and before the bitmap is taken, so whatever it adds to the
    // canvas is part of the result.
    shop.finish();
    return c.toBitmap();
}

}  // namespace vx::art
