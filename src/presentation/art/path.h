#pragma once
// Vector outlines for the game's painters: points, affine transforms and paths made of lines and Bézier
// curves. Paths keep their curves until they are filled, so they flatten at the resolution they land on.
#include <vector>

namespace vx::art {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

// x' = a*x + c*y + e, y' = b*x + d*y + f
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine translation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on screen (y points down).
    static Affine rotation(float degrees);
    // Mirror across the vertical line x = axisX.
    static Affine mirrorX(float axisX) { return {-1, 0, 0, 1, 2 * axisX, 0}; }

    // (*this * o) applies o first, then *this.
    Affine operator*(const Affine& o) const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine inverse() const;  // identity for a degenerate matrix
    float determinant() const { return a * d - b * c; }
    // The mean linear scale, for line widths and blur radii.
    float meanScale() const;
};

struct Polyline {
    std::vector<Vec2> pts;
    bool closed = false;
};

struct BoxF {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0 && y1 > y0); }
};

class Path {
public:
    Path& moveTo(float x, float y);
    Path& lineTo(float x, float y);
    Path& quadTo(float cx, float cy, float x, float y);
    Path& cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    Path& close();
    Path& moveTo(Vec2 p) { return moveTo(p.x, p.y); }
    Path& lineTo(Vec2 p) { return lineTo(p.x, p.y); }

    // Closed shapes, all wound clockwise on screen so that unions under the non-zero rule never cancel.
    static Path rect(float x, float y, float w, float h);
    static Path roundedRect(float x, float y, float w, float h, float radius);
    static Path ellipse(float cx, float cy, float rx, float ry);
    static Path circle(float cx, float cy, float r) { return ellipse(cx, cy, r, r); }
    static Path polygon(const std::vector<Vec2>& pts);
    // A polygon with its corners rounded: one radius for all, or one for each point (missing ones are 0).
    // A radius never eats more than half of either side of its corner.
    static Path roundedPolygon(const std::vector<Vec2>& pts, const std::vector<float>& radii);
    // A star with `points` tips; rotated so the first tip points up.
    static Path star(float cx, float cy, float outer, float inner, int points);
    // A shape symmetric about x = axisX from its right half: `half` runs from a point on the axis (top)
    // down the right-hand side to another point on the axis (bottom); the left side is its mirror.
    // `radii`, as for roundedPolygon, belong to the points of `half` and are mirrored with them.
    static Path symmetric(const std::vector<Vec2>& half, float axisX, const std::vector<float>& radii = {});

    Path& add(const Path& other);
    Path transformed(const Affine& m) const;
    Path reversed() const;
    // Each open contour, drawn from the axis down its right-hand side back to the axis, closed by its
    // own mirror image: curves stay curves.
    Path closedWithMirrorX(float axisX) const;
    // This shape and its mirror image across x = axisX, wound alike so the pair fills as one.
    Path withMirrorX(float axisX) const;

    bool empty() const { return contours_.empty(); }
    BoxF bounds() const;  // of all points, control points included
    // Polylines in the space of `m`, curves split finely enough for `tolerance` units of error.
    std::vector<Polyline> flatten(const Affine& m, float tolerance = 0.2f) const;

private:
    enum class Seg { Line, Quad, Cubic };
    struct Segment {
        Seg kind = Seg::Line;
        Vec2 c1, c2, end;
    };
    struct Contour {
        Vec2 start;
        std::vector<Segment> segs;
        bool closed = false;
    };
    Contour& current();

    std::vector<Contour> contours_;
};

}  // namespace vx::art
