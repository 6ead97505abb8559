#pragma once
// The plane painter's workshop: the look of one level and the parts every airframe is built from.
// Planes are drawn nose up in a 100 x 100 unit box, symmetric about x = 50.
#include "presentation/art/art_kit.h"

namespace vx::art {

struct PlaneLook {
    int level = 1;
    int band = 0;  // airframe family, 0..7
    int step = 0;  // detail within the band, 0..4
    Tone body, accent;
    eng::Color trim;  // leading-edge trim (gold on the grand planes)
    bool goldTrim = false;
    float glow = 0;  // 0..1, strength of the aura
    eng::Color glowColor;

    static PlaneLook forLevel(int level);
};

class PlaneShop {
public:
    static constexpr float kAxis = 50;

    PlaneShop(Canvas& c, const PlaneLook& look) : c_(c), look_(look) {}

    // A cigar body from the nose down to a tail of half-width tailHalf; bluntness 0 (needle) .. 1 (round).
    Path fuselage(float noseY, float tailY, float halfW, float widestY, float tailHalf,
                  float bluntness) const;
    // A mirrored pair of flying surfaces from the right-hand outline root front, tip front, tip back,
    // root back (x measured from the axis).
    Path surfaces(Vec2 rootFront, Vec2 tipFront, Vec2 tipBack, Vec2 rootBack, float round) const;

    // Draws a part: outline, shaded body, bevel.
    void part(const Path& p, const Tone& t, Shade shade, float outline = 1.6f);
    void canopy(Vec2 centre, float rx, float ry);
    void propeller(Vec2 hub, float radius, int blades);
    void jetFlame(Vec2 nozzle, float r, float length);
    void intake(Vec2 at, float rx, float ry);
    // Stripes across both surfaces of `pair`: bands at distances `from`..`to` from the axis.
    void stripe(const Path& pair, float from, float to, eng::Color col);
    void roundel(Vec2 rightCentre, float r);
    void wingLights(Vec2 rightTip, float r = 1.5f);
    // A trim line along the right-hand polyline and its mirror.
    void trimLine(const std::vector<Vec2>& right, float width, eng::Color col);
    void panelLine(const std::vector<Vec2>& right, float alpha = 0.35f);
    void starBadge(Vec2 at, float r);

    // Shadow on the ground and the aura of the grand planes, laid under what has been painted.
    void finish();

    const PlaneLook& look() const { return look_; }
    Canvas& canvas() { return c_; }

private:
    Path mirror(const std::vector<Vec2>& right) const;

    Canvas& c_;
    const PlaneLook& look_;
};

}  // namespace vx::art
