// The forty plane models: the drawn planes' eight families in the round. Painter units are kept (x from
// the axis, y from the nose backwards, 100 units long), so each model reads as its picture.
#include "presentation/showcase/plane_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "presentation/art/palette.h"
#include "presentation/art/plane_parts.h"

namespace vx::showcase {

namespace {

using eng::Color;
namespace pal = vx::palette;

struct P2 {
    float x, y;  // painter units: x from the axis, y from the nose box's top
};
// Painter rows run backwards from the nose while model z runs forwards, so row 0 becomes z 50 and
// row 100 becomes z -50. The origin therefore lies halfway along the plane, and height is the y
// component.
Vec3 at(float x, float y2d, float h) { return {x, h, 50 - y2d}; }

constexpr Color kGlass = eng::rgb(0x1C3E66);
constexpr Color kFlame = eng::rgb(0xFFB347);
constexpr Color kNozzle = eng::rgb(0x2A3340);
constexpr Color kSteel = eng::rgb(0x9AA8B8);

// Appends coloured triangles to a mesh it does not own, so the mesh must outlive it. The shape
// methods open a part and then emit through plate, quad and tri, which stamp the faces with the
// part number current at that moment.
class Builder {
public:
    explicit Builder(Mesh& m) : m_(m) {}

    // Counts before returning, so the first part is 1. Call it before emitting a new shape, or its
    // faces join the previous part.
    uint16_t newPart() { return ++part_; }

    // A triangle turned to face away from `inside`.
    void tri(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Color col, bool glow = false) {
        Vec3 n = cross(b - a, c - a);
        // The normal is compared with the direction from `inside` to the triangle's middle; if
        // they oppose, swapping two corners reverses the winding. Callers can thus mirror a shape
        // to the other side without reordering its corners.
        if (dot(n, (a + b + c) * (1.f / 3) - inside) < 0) std::swap(b, c);
        // The index is taken before the insert, so it names the first of the three new vertices.
        // Triangles do not share vertices, even along a common edge.
        const int i = static_cast<int>(m_.vertices.size());
        m_.vertices.insert(m_.vertices.end(), {a, b, c});
        m_.faces.push_back({i, i + 1, i + 2, col, part_, glow});
    }
    // The corners must run in order round the outline, because the split follows the diagonal from
    // a to c. Each half is turned outward separately.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, Color col, bool glow = false) {
        tri(a, b, c, inside, col, glow);
        tri(a, c, d, inside, col, glow);
    }

    // A convex four-cornered plate: mid-surface corners and half its thickness as an offset.
    void plate(const std::array<Vec3, 4>& p, Vec3 half, Color col, bool glow = false) {
        // The mean of the corners serves as the inside point for all six sides, which is why the
        // outline must be convex.
        Vec3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
        std::array<Vec3, 4> t, b;
        for (int i = 0; i < 4; ++i) t[i] = p[i] + half, b[i] = p[i] - half;
        quad(t[0], t[1], t[2], t[3], centre, col, glow);
        quad(b[0], b[1], b[2], b[3], centre, col, glow);
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            quad(t[i], t[j], b[j], b[i], centre, col, glow);
        }
    }

    // A mirrored pair of flying surfaces from the right-hand outline (root front, tip front, tip back, root
    // back) at height `h`, rising by `dihedral` per unit of span. `band` colours the span between two
    // distances from the axis; `trim` colours the leading edge's strip.
    struct Band {
        float from, to;
        Color color;
    };
    // The outline is cut across the span at the band's edges and, with trim, along the chord as
    // well, and each piece becomes a plate. Both wings go into one part. Band distances become
    // fractions of the front tip's distance from the axis, so the root is expected at x 0 and the
    // band within the span.
    void surfaces(P2 rf, P2 tf, P2 tb, P2 rb, float h, float thick, Color col, float dihedral = 0,
                  Band band = {0, 0, {}}, const Color* trim = nullptr) {
        newPart();
        const float span = std::max(0.1f, tf.x);
        std::vector<float> cuts{0};
        // A band of 27 to 31 on a span of 38 gives cuts at 0, 0.71, 0.82 and 1. The default band
        // is empty and adds no cut.
        if (band.to > band.from) cuts.insert(cuts.end(), {band.from / span, band.to / span});
        cuts.push_back(1);
        const float trimFrac = trim ? 0.16f : 0;
        for (float side : {-1.f, 1.f}) {
            // `s` runs from root to tip and `c` from leading to trailing edge, both 0 to 1. The
            // height uses the unsigned x, so both wings rise by the same amount.
            auto point = [&](float s, float c) {
                P2 f{rf.x + (tf.x - rf.x) * s, rf.y + (tf.y - rf.y) * s};
                P2 b{rb.x + (tb.x - rb.x) * s, rb.y + (tb.y - rb.y) * s};
                float x = f.x + (b.x - f.x) * c, y = f.y + (b.y - f.y) * c;
                return at(side * x, y, h + dihedral * x);
            };
            for (size_t i = 0; i + 1 < cuts.size(); ++i) {
                const float s0 = cuts[i], s1 = cuts[i + 1];
                // Four cuts mean that a band was given, and then the middle interval is the band.
                const bool inBand = cuts.size() == 4 && i == 1;
                // Each strip has one thickness, taken at its mid-span and falling towards half at
                // the tip. An uncut wing has its middle at 0.5, so 2.2 becomes 1.65.
                const float th = thick * (1 - 0.5f * (s0 + s1) * 0.5f);
                for (int k = 0; k < (trim ? 2 : 1); ++k) {
                    const float c0 = trim ? (k == 0 ? 0 : trimFrac) : 0,
                                c1 = trim ? (k == 0 ? trimFrac : 1) : 1;
                    // Trim wins over the band on the front strip, so the leading edge keeps one
                    // colour along the whole span.
                    Color cc = trim && k == 0 ? *trim : inBand ? band.color : col;
                    plate({point(s0, c0), point(s1, c0), point(s1, c1), point(s0, c1)}, {0, th * 0.5f, 0},
                          cc);
                }
            }
        }
    }

    // A vertical fin at `x` from its profile (root front, tip front, tip back, root back) as (height, y).
    void fin(float x, P2 rf, P2 tf, P2 tb, P2 rb, float base, Color col, float cant = 0) {
        newPart();
        // The first coordinate of a profile point is height above `base`, and `cant` shifts x by
        // that height. With x 7 and cant 0.28, a tip 12 high stands at x 10.36; negating both
        // leans the twin the other way.
        auto p = [&](P2 q) { return at(x + cant * q.x, q.y, base + q.x); };
        plate({p(rf), p(tf), p(tb), p(rb)}, {0.9f, 0, 0}, col);
    }

    // A body of revolution along the axis from painter row `noseY` to `tailY`, as the painter's fuselage:
    // widest at `widestY`, `bluntness` 0 (needle) .. 1 (round). `flat` squashes it vertically.
    void body(float x, float h, float noseY, float tailY, float halfW, float widestY, float tailHalf,
              float bluntness, Color col, float flat = 0.85f, int sides = 10, const Color* tailCap = nullptr,
              bool flame = false) {
        newPart();
        constexpr int kRings = 9;
        std::vector<std::vector<Vec3>> rings;
        std::vector<Vec3> centres;
        // The exponent falls from 0.85 for a needle to 0.35 for a round nose. A quarter of the way
        // to the widest row, the radius is about 0.31 of full width with the first and 0.62 with
        // the second.
        const float ex = 0.35f + 0.5f * (1 - std::clamp(bluntness, 0.f, 1.f));
        for (int r = 0; r <= kRings; ++r) {
            const float y = noseY + (tailY - noseY) * static_cast<float>(r) / kRings;
            float rad;
            // Ahead of the widest row the radius grows from zero, so the first ring collapses into
            // the nose point. The lower bound on the divisor covers a nose that starts at its
            // widest row.
            if (y <= widestY) {
                float u = (y - noseY) / std::max(0.1f, widestY - noseY);
                rad = halfW * std::pow(std::clamp(u, 0.f, 1.f), ex);
            } else {
                float u = (y - widestY) / std::max(0.1f, tailY - widestY);
                // Smoothstep is level at both ends, so the hull leaves its widest row and reaches
                // the tail radius without a kink.
                u = u * u * (3 - 2 * u);
                rad = halfW + (tailHalf - halfW) * u;
            }
            std::vector<Vec3> ring;
            for (int s = 0; s < sides; ++s) {
                const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(sides);
                ring.push_back(at(x + rad * std::cos(a), y, h + rad * flat * std::sin(a)));
            }
            rings.push_back(std::move(ring));
            centres.push_back(at(x, y, h));
        }
        for (int r = 0; r < kRings; ++r) {
            const Vec3 in = (centres[r] + centres[r + 1]) * 0.5f;
            for (int s = 0; s < sides; ++s) {
                const int t = (s + 1) % sides;
                // All points of the first ring coincide, so a quad here would contain a triangle
                // of no area; one triangle per side closes the nose.
                if (r == 0)
                    tri(rings[0][s], rings[1][s], rings[1][t], in, col);
                else
                    quad(rings[r][s], rings[r][t], rings[r + 1][t], rings[r + 1][s], in, col);
            }
        }
        // The cap is flat, so its own centre cannot tell in from out. A point one unit towards the
        // nose makes the cap face backwards.
        const Vec3 inside = centres[kRings] + Vec3{0, 0, 1};
        for (int s = 0; s < sides; ++s)
            tri(centres[kRings], rings[kRings][s], rings[kRings][(s + 1) % sides], inside,
                tailCap ? *tailCap : col, flame);
        // This comes last because it opens a part of its own. A tail half-width of 4 gives a flame
        // of radius 3.6 and length 10.4.
        if (flame) jetFlame(x, h, tailY, tailHalf * 0.9f, tailHalf * 2.6f);
    }

    // A glowing six-sided cone pointing backwards from row `y`. Its base is left open, as it sits
    // against the tail cap when called from body.
    void jetFlame(float x, float h, float y, float r, float length) {
        newPart();
        const Vec3 tip = at(x, y + length, h), c = at(x, y, h);
        constexpr int kSides = 6;
        for (int s = 0; s < kSides; ++s) {
            auto p = [&](int i) {
                const float a = 6.2831853f * static_cast<float>(i) / kSides;
                return at(x + r * std::cos(a), y, h + r * std::sin(a));
            };
            tri(p(s), p(s + 1), tip, c + Vec3{0, 0, -length * 0.3f}, kFlame, true);
        }
    }

    // A canopy bubble sitting on a body of radius `bodyR` at painter row `y`.
    void canopy(float y, float rx, float ry, float h, float bodyR) {
        // A small glass body whose centre lies inside the hull, so only its top shows. For the
        // trainer, the centre is at 3.6 and the half-height 2.9, which lifts the top to about 6.5
        // over a hull about 5.5 high.
        body(0, h + bodyR * 0.55f, y - ry, y + ry, rx, y - ry * 0.2f, rx * 0.3f, 0.9f, kGlass, 0.8f, 8);
    }

    // The hub is a short body with its own part, and the blades share the next one. They stand
    // across the axis, half a unit behind row `y`.
    void propeller(float x, float y, float h, float radius, int blades, Color col) {
        body(x, h, y - 3, y + 2, 2.2f, y, 1.5f, 0.8f, col, 1.f, 8);
        newPart();
        for (int i = 0; i < blades; ++i) {
            // The added 0.4 radians turns the whole set, so that no blade of a two- or
            // three-bladed propeller lies exactly level.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(blades) + 0.4f;
            // `d` points along the blade and `w` across it, both in the plane of rotation. The
            // root uses 0.4 of `w`, so a blade widens from 1.28 to 3.2 units.
            const Vec3 d{std::cos(a), std::sin(a), 0}, w{-std::sin(a) * 1.6f, std::cos(a) * 1.6f, 0};
            const Vec3 c = at(x, y + 0.5f, h);
            plate({c + w * 0.4f, c + d * radius + w, c + d * radius - w, c - w * 0.4f}, {0, 0, 0.4f},
                  eng::rgb(0x3A3F4A));
        }
    }

    void light(Vec3 p, Color col) {
        newPart();
        const float s = 1.3f;
        plate({p + Vec3{-s, 0, s}, p + Vec3{s, 0, s}, p + Vec3{s, 0, -s}, p + Vec3{-s, 0, -s}}, {0, s, 0},
              col, true);
    }

    // Green on the +x side and red on the other, following the usual navigation lights of
    // aircraft.
    void wingLights(float x, float y, float h) {
        light(at(x, y, h), eng::rgb(0x5CFF7A));
        light(at(-x, y, h), eng::rgb(0xFF4D5E));
    }

private:
    Mesh& m_;
    uint16_t part_ = 0;
};

// Chooses the family by `band` and adds detail by `step`: the wing stripe from 1, lights from 2,
// and extra stores, engines or foreplanes from 3. The basic shape of a family stays the same
// across its steps.
void build(Mesh& m, const art::PlaneLook& k) {
    Builder b(m);
    const Color body = k.body.base, accent = k.accent.base;
    // A null pointer means no trim and leaves the wing's chord in one piece.
    const Color* trim = k.goldTrim ? &pal::Gold : nullptr;
    const Builder::Band stripe{0, 0, accent};
    // Below step 1 the band has no width, so surfaces makes no cut for it.
    auto band = [&](float from, float to) { return k.step >= 1 ? Builder::Band{from, to, accent} : stripe; };
    switch (k.band) {
        case 0:  // a small propeller trainer, low wing
            b.surfaces({0, 77}, {15, 79}, {15, 85}, {0, 86}, 1, 1.2f, body);
            b.fin(0, {0, 72}, {11, 80}, {11, 85}, {0, 87}, 2, accent);
            b.surfaces({0, 36}, {38, 38.5f}, {38, 48}, {0, 51}, -3, 2.2f, body, 0.06f, band(27, 31), trim);
            if (k.step >= 3)
                for (float s : {-25.f, 25.f}) b.body(s, -4.5f, 33, 45, 2.2f, 38, 1, 0.9f, kSteel);
            b.body(0, 0, 13, 87, 6.5f, 36, 1.8f, 0.9f, body);
            b.canopy(41, 3.6f, 6.5f, 0, 6.5f);
            b.propeller(0, 12, 0, 13, k.step >= 2 ? 3 : 2, accent);
            // The height repeats the wing's own rule, base plus dihedral times distance: -3 + 0.06
            // x 37 = -0.78. Change it together with the wing, or the lights float off the tips.
            if (k.step >= 2) b.wingLights(37, 43.5f, -3 + 0.06f * 37);
            break;
        case 1:  // twin-boom propeller fighter
            b.surfaces({0, 80}, {19, 80}, {19, 86}, {0, 86}, 2, 1.2f, body);
            b.surfaces({0, 38}, {44, 42}, {44, 49}, {0, 54}, 0, 2.2f, body, 0.03f, band(35, 39), trim);
            for (float s : {-16.f, 16.f}) {
                b.body(s, 0, 20, 90, 4.2f, 38, 2.2f, 0.8f, body);
                b.fin(s, {0, 74}, {10, 81}, {10, 87}, {0, 90}, 2, accent);
                b.propeller(s, 20, 0, 9.5f, 3, accent);
            }
            if (k.step >= 3)
                for (float s : {-31.f, 31.f}) b.body(s, -2, 33, 46, 1.3f, 36, 1, 0.9f, accent);
            b.body(0, 0, 15, 62, 6.5f, 34, 3, 0.95f, body);
            b.canopy(33, 3.6f, 7, 0, 6.5f);
            if (k.step >= 2) b.wingLights(43, 45.5f, 43 * 0.03f);
            break;
        case 2:  // straight-wing jet with tip tanks
            b.surfaces({0, 77}, {17, 81}, {17, 87}, {0, 89}, 1, 1.2f, body);
            b.fin(0, {0, 70}, {13, 80}, {13, 86}, {0, 90}, 2, accent);
            b.surfaces({0, 42}, {36, 47}, {36, 55}, {0, 60}, -1.5f, 2.2f, body, 0, band(26, 30), trim);
            if (k.step >= 3)
                for (float s : {-22.f, 22.f}) b.body(s, -3, 38, 54, 2, 46, 1, 0.9f, kSteel);
            for (float s : {-37.f, 37.f}) b.body(s, -1.5f, 40.5f, 59.5f, 3, 49, 1.2f, 0.8f, accent);
            b.body(0, 0, 7, 91, 6, 40, 3.4f, 0.35f, body, 0.85f, 10, &kNozzle, true);
            b.canopy(26, 3.2f, 7, 0, 6);
            if (k.step >= 2) b.wingLights(37, 41, 1.5f);
            break;
        case 3:  // swept-wing jet
            b.surfaces({0, 75}, {18, 86}, {18, 90}, {0, 88}, 1.5f, 1.2f, body);
            b.fin(0, {0, 66}, {14, 82}, {14, 87}, {0, 90}, 2, accent);
            b.surfaces({0, 37}, {40, 62}, {40, 68}, {0, 62}, -1, 2.2f, body, 0.05f, band(31, 35), trim);
            if (k.step >= 3)
                for (float s : {-24.f, 24.f}) b.body(s, -3, 44, 60, 2, 50, 1, 0.9f, accent);
            b.body(0, 0, 5, 92, 6.5f, 42, 4, 0.3f, body, 0.85f, 10, &kNozzle, true);
            b.canopy(24, 3.2f, 7, 0, 6.5f);
            if (k.step >= 2) b.wingLights(40, 65, 1);
            break;
        case 4:  // delta wing
            b.surfaces({0, 26}, {40, 77}, {40, 83}, {0, 84}, -1, 2.6f, body, 0, band(24, 28), trim);
            if (k.step >= 3) b.surfaces({0, 30}, {15, 37}, {15, 41}, {0, 41}, 1.5f, 1, accent);
            b.fin(0, {0, 58}, {16, 78}, {16, 84}, {0, 88}, 2.5f, body);
            b.body(0, 0, 4, 92, 6, 45, 4.4f, 0.25f, body, 0.85f, 10, &kNozzle, true);
            b.canopy(22, 3, 7.5f, 0, 6);
            if (k.step >= 2) b.wingLights(39, 80, -1);
            break;
        case 5: {  // heavy, twin and then four engines
            // Distances from the axis, each used on both sides, so one entry means two engines and
            // two entries mean four.
            std::vector<float> engines{20};
            if (k.step >= 3) engines.push_back(35);
            b.surfaces({0, 78}, {22, 82}, {22, 89}, {0, 90}, 3, 1.4f, body);
            for (float s : {-22.f, 22.f}) b.fin(s, {0, 76}, {12, 82}, {12, 88}, {0, 90}, 3, accent);
            b.surfaces({0, 34}, {47, 44}, {47, 51}, {0, 57}, 3, 2.6f, body, 0.02f, band(40, 44), trim);
            for (float x : engines)
                for (float s : {-x, x})
                    b.body(s, 0.5f, 28, 63, 4.2f, 40, 2.8f, 0.9f, k.step >= 2 ? accent : kSteel, 0.95f, 10,
                           &kNozzle, true);
            b.body(0, 0, 6, 92, 9, 38, 3.5f, 0.95f, body);
            b.canopy(17, 4.5f, 6, 0, 9);
            if (k.step >= 2) b.wingLights(46, 47.5f, 4);
            break;
        }
        case 6:  // forward-swept stealth fighter with canards
            b.surfaces({0, 56}, {40, 38}, {42, 46}, {0, 80}, -0.5f, 2, body, 0, band(30, 33), trim);
            b.surfaces({0, 27}, {21, 31}, {21, 36}, {0, 40}, 0.5f, 1.2f, body);
            // The cant takes its sign from the side, so both fins lean outwards.
            for (float s : {-7.f, 7.f}) b.fin(s, {0, 72}, {12, 80}, {12, 86}, {0, 90}, 2, accent, s * 0.04f);
            if (k.step >= 3)
                for (float s : {-18.f, 18.f}) b.body(s, -2.5f, 44, 66, 1.8f, 52, 1, 0.9f, accent);
            // The half-width of 4 exceeds the offset of 3.2, so the two engine bodies merge at the
            // axis. They run to row 92, past the hull's end at 80, which leaves the nozzles and
            // flames in view.
            for (float s : {-3.2f, 3.2f})
                b.body(s, 0, 40, 92, 4, 60, 2.8f, 0.6f, body, 0.8f, 8, &kNozzle, true);
            b.body(0, 0.5f, 4, 80, 6.5f, 40, 3, 0.25f, body, 0.6f);
            b.canopy(24, 3, 7.5f, 0, 5);
            if (k.step >= 2) b.wingLights(41, 42, -0.5f);
            break;
        default: {  // the grand flying wing with a star-fighter core
            // The wing's saw-tooth trailing edge, as convex strips from the root out.
            const std::array<P2, 7> front{
                {{0, 14}, {6, 20}, {14, 28}, {22, 36}, {29, 43}, {35, 49}, {43, 57}}};
            // Trailing-edge rows matched to `front` by index; both arrays must keep the same
            // length.
            const std::array<float, 7> back{74, 74, 64, 71, 60, 65, 63};
            b.newPart();
            for (size_t i = 0; i + 1 < front.size(); ++i) {
                // Thickness falls with the strip's inner distance from the axis, from 4.5 at the
                // root to 1.875 for the strip that starts at 35.
                const float th = 4.5f * (1 - front[i].x / 60);
                for (float s : {-1.f, 1.f}) {
                    const float x0 = s * front[i].x, x1 = s * front[i + 1].x;
                    // Strip 4 lies between 29 and 35 units from the axis and carries the accent
                    // colour.
                    const bool inBand = k.step >= 1 && i == 4;
                    const Color c = inBand ? accent : body;
                    const float y0 = front[i].y, y1 = front[i + 1].y;
                    // A point 14% of the way from the leading to the trailing edge; at the root,
                    // rows 14 and 74 give 22.4. The gold plate and the main plate both use it, so
                    // they meet without a gap.
                    auto trimPt = [&](float x, float y, float yb) { return at(x, y + (yb - y) * 0.14f, 0); };
                    b.plate(
                        {at(x0, y0, 0), at(x1, y1, 0), trimPt(x1, y1, back[i + 1]), trimPt(x0, y0, back[i])},
                        {0, th * 0.5f, 0}, pal::Gold);
                    b.plate({trimPt(x0, y0, back[i]), trimPt(x1, y1, back[i + 1]), at(x1, back[i + 1], 0),
                             at(x0, back[i], 0)},
                            {0, th * 0.5f, 0}, c);
                }
            }
            std::vector<float> engines{16};
            if (k.step >= 3) engines.push_back(27);
            for (float x : engines)
                for (float s : {-x, x})
                    b.body(s, 1.5f, 46, 70, 3.4f, 58, 2.4f, 0.9f, k.body.dark, 0.9f, 8, &kNozzle, true);
            if (k.step >= 2)
                for (float s : {-42.f, 42.f}) b.fin(s, {0, 55}, {8, 60}, {8, 64}, {0, 64}, 1, accent);
            b.fin(0, {0, 62}, {10, 72}, {10, 78}, {0, 84}, 3, accent);
            b.body(0, 1, 4, 91, 7, 42, 4.2f, 0.45f, body, 0.85f, 10, &kNozzle, true);
            b.canopy(30, 3.4f, 8, 1, 7);
            if (k.step >= 2) b.wingLights(42, 60, 0);
            break;
        }
    }
}

}  // namespace

Mesh buildPlaneMesh(int level) {
    Mesh m;
    build(m, art::PlaneLook::forLevel(std::clamp(level, 1, 40)));
    // The distance of the farthest vertex from the origin, flames and propeller blades included,
    // so a sphere of this radius holds the whole model.
    for (const Vec3& v : m.vertices) m.radius = std::max(m.radius, std::sqrt(dot(v, v)));
    return m;
}

// Builds a level's mesh at the first request and hands out the same one afterwards. The reference
// stays valid while the program runs, as a filled slot is never replaced. Levels outside 1 to 40
// share the nearest end's slot, so 0 gives the mesh of level 1.
const Mesh& planeMesh(int level) {
    static std::array<std::unique_ptr<Mesh>, 40> cache;
    auto& slot = cache[static_cast<size_t>(std::clamp(level, 1, 40) - 1)];
    if (!slot) slot = std::make_unique<Mesh>(buildPlaneMesh(level));
    return *slot;
}

}  // namespace vx::showcase
