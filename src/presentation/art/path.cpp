/*
 * Builds vector outlines from lines and Bézier curves and turns them into polylines for a target
 * space. The drawing calls append to the last contour through current(), so their order decides
 * which contour a segment joins, and the ready-made shapes are assembled from these same calls. A
 * segment stores only its end; its start is the previous end or the contour's start, which the
 * reversing, mirroring and flattening code has to carry along. Transforms move the control points,
 * and curves are split only in flatten.
 */
#include "presentation/art/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx::art {

namespace {

constexpr float kKappa = 0.5522847f;  // cubic control distance that best fits a quarter circle

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The error of a curve cut into n equal steps shrinks with n squared, so the count is the square
// root of deviation over tolerance. A deviation of 4 with tolerance 0.2 gives sqrt(20) = 4.47,
// hence 5 steps.
int curveSteps(float deviation, float tolerance) {
    float n = std::ceil(std::sqrt(std::max(deviation, 0.0f) / std::max(tolerance, 1e-3f)));
    // The limit is tested before the cast, because converting an oversized or infinite float to
    // int is undefined.
    if (!(n < 256.0f)) return 256;  // also catches NaN
    return std::max(1, static_cast<int>(n));
}

// Shoelace sum. With y pointing down, a positive result means clockwise on screen: (0,0), (1,0),
// (1,1), (0,1) gives +1.
float signedArea(const std::vector<Vec2>& pts) {
    float s = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        s += p.x * q.y - q.x * p.y;
    }
    return s * 0.5f;
}

}  // namespace

Affine Affine::rotation(float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

Affine Affine::inverse() const {
    float det = determinant();
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The linear part must be set first, since the new offset is the old one sent through it and
    // negated. Scale 2 with e = 10 gives r.a = 0.5 and r.e = -5.
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

// The square root of the area factor, so scaling by 2 and 8 gives 4. Mirrors have a negative
// determinant, hence the fabs.
float Affine::meanScale() const { return std::sqrt(std::fabs(determinant())); }

// Drawing after close() opens a new contour at the closed one's start; drawing on an empty path
// starts at the origin. The returned reference holds only until contours_ grows.
Path::Contour& Path::current() {
    if (contours_.empty() || contours_.back().closed) {
        Vec2 start = contours_.empty() ? Vec2{} : contours_.back().start;
        contours_.push_back(Contour{start, {}, false});
    }
    return contours_.back();
}

Path& Path::moveTo(float x, float y) {
    // A second moveTo with nothing drawn in between replaces the start, so no stray empty contour
    // is left behind.
    if (!contours_.empty() && !contours_.back().closed && contours_.back().segs.empty()) {
        contours_.back().start = {x, y};
    } else {
        contours_.push_back(Contour{{x, y}, {}, false});
    }
    return *this;
}

Path& Path::lineTo(float x, float y) {
    current().segs.push_back(Segment{Seg::Line, {}, {}, {x, y}});
    return *this;
}

Path& Path::quadTo(float cx, float cy, float x, float y) {
    current().segs.push_back(Segment{Seg::Quad, {cx, cy}, {}, {x, y}});
    return *this;
}

Path& Path::cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    current().segs.push_back(Segment{Seg::Cubic, {c1x, c1y}, {c2x, c2y}, {x, y}});
    return *this;
}

Path& Path::close() {
    if (!contours_.empty()) contours_.back().closed = true;
    return *this;
}

Path Path::rect(float x, float y, float w, float h) {
    Path p;
    p.moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
    return p;
}

Path Path::roundedRect(float x, float y, float w, float h, float radius) {
    // The inner max keeps the upper limit at zero or more for a negative width or height, since
    // std::clamp needs low <= high.
    float r = std::clamp(radius, 0.0f, std::max(0.0f, std::min(w, h) * 0.5f));
    if (r <= 0) return rect(x, y, w, h);
    // Distance from the corner to each control point, not from the arc's end: radius 10 gives
    // about 4.48.
    float k = r * (1 - kKappa);
    Path p;
    p.moveTo(x + r, y).lineTo(x + w - r, y);
    p.cubicTo(x + w - k, y, x + w, y + k, x + w, y + r).lineTo(x + w, y + h - r);
    p.cubicTo(x + w, y + h - k, x + w - k, y + h, x + w - r, y + h).lineTo(x + r, y + h);
    p.cubicTo(x + k, y + h, x, y + h - k, x, y + h - r).lineTo(x, y + r);
    p.cubicTo(x, y + k, x + k, y, x + r, y).close();
    return p;
}

Path Path::ellipse(float cx, float cy, float rx, float ry) {
    float kx = rx * kKappa, ky = ry * kKappa;
    Path p;
    p.moveTo(cx + rx, cy);
    p.cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    p.cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    p.cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    p.cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    p.close();
    return p;
}

Path Path::polygon(const std::vector<Vec2>& pts) {
    Path p;
    if (pts.size() < 2) return p;
    // Counter-clockwise input is read back to front, so the outline then starts at the last point
    // given.
    bool flip = signedArea(pts) < 0;
    auto at = [&](size_t i) { return flip ? pts[pts.size() - 1 - i] : pts[i]; };
    p.moveTo(at(0));
    for (size_t i = 1; i < pts.size(); ++i) p.lineTo(at(i));
    p.close();
    return p;
}

Path Path::star(float cx, float cy, float outer, float inner, int points) {
    points = std::clamp(points, 2, 1000);
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float ang = -std::numbers::pi_v<float> / 2 +
                    static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
    return polygon(pts);
}

Path Path::roundedPolygon(const std::vector<Vec2>& pts, const std::vector<float>& radii) {
    size_t n = pts.size();
    if (n < 3) return polygon(pts);
    std::vector<Vec2> p = pts;
    std::vector<float> r(n, 0.0f);
    // Radii are spread to one per point before any reversal, so each stays with its own corner.
    for (size_t i = 0; i < n; ++i) r[i] = radii.size() == 1 ? radii[0] : (i < radii.size() ? radii[i] : 0.0f);
    if (signedArea(p) < 0) {
        std::reverse(p.begin(), p.end());
        std::reverse(r.begin(), r.end());
    }
    // Each corner is cut back along both of its sides and bridged by a curve through the old corner.
    std::vector<Vec2> in(n), out(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 v = p[i], a = p[(i + n - 1) % n], b = p[(i + 1) % n];
        float la = length(a - v), lb = length(b - v);
        // Half the shorter side is the limit, so neighbouring cuts cannot overlap: sides of 10 and
        // 4 with radius 3 give k = 2. Coincident points give k = 0.
        float k = std::clamp(r[i], 0.0f, std::min(la, lb) * 0.5f);
        in[i] = la > 0 ? v + (a - v) * (k / la) : v;
        out[i] = lb > 0 ? v + (b - v) * (k / lb) : v;
        r[i] = k;
    }
    Path path;
    // Starting behind corner 0 and running j up to n leaves corner 0 for last, so its curve ends
    // exactly where the outline began.
    path.moveTo(out[0]);
    for (size_t j = 1; j <= n; ++j) {
        size_t i = j % n;
        path.lineTo(in[i]);
        if (r[i] > 0) path.quadTo(p[i].x, p[i].y, out[i].x, out[i].y);
    }
    path.close();
    return path;
}

Path Path::symmetric(const std::vector<Vec2>& half, float axisX, const std::vector<float>& radii) {
    std::vector<Vec2> pts = half;
    std::vector<float> rs(half.size(), 0.0f);
    for (size_t i = 0; i < half.size(); ++i)
        rs[i] = radii.size() == 1 ? radii[0] : (i < radii.size() ? radii[i] : 0.0f);
    std::vector<float> all = rs;
    // Walking back up from the bottom keeps the outline in one continuous turn. With the axis at
    // 50, the half (50,0), (55,3), (50,9) gains only (45,3), because its two ends are shared.
    for (size_t i = half.size(); i-- > 0;) {
        // Points on the axis are shared with the right half.
        if (std::fabs(half[i].x - axisX) < 1e-4f && (i == 0 || i + 1 == half.size())) continue;
        pts.push_back({2 * axisX - half[i].x, half[i].y});
        all.push_back(rs[i]);
    }
    return roundedPolygon(pts, all);
}

Path& Path::add(const Path& other) {
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    return *this;
}

Path Path::transformed(const Affine& m) const {
    Path r = *this;
    for (Contour& c : r.contours_) {
        c.start = m.apply(c.start);
        for (Segment& s : c.segs) {
            s.c1 = m.apply(s.c1);
            s.c2 = m.apply(s.c2);
            s.end = m.apply(s.end);
        }
    }
    return r;
}

Path Path::reversed() const {
    Path r;
    for (const Contour& c : contours_) {
        Contour rc;
        rc.closed = c.closed;
        rc.start = c.segs.empty() ? c.start : c.segs.back().end;
        for (size_t i = c.segs.size(); i-- > 0;) {
            const Segment& s = c.segs[i];
            Vec2 from = i == 0 ? c.start : c.segs[i - 1].end;
            Segment rs{s.kind, s.c1, s.c2, from};
            // Run backwards, a cubic meets its second control point first; a quad has just one, so
            // nothing changes.
            if (s.kind == Seg::Cubic) std::swap(rs.c1, rs.c2);
            rc.segs.push_back(rs);
        }
        r.contours_.push_back(std::move(rc));
    }
    return r;
}

Path Path::withMirrorX(float axisX) const {
    Path r = *this;
    // Mirroring flips the winding, and reversing flips it back; otherwise overlapping halves could
    // cancel under the non-zero rule.
    r.add(transformed(Affine::mirrorX(axisX)).reversed());
    return r;
}

Path Path::closedWithMirrorX(float axisX) const {
    Path r;
    Affine m = Affine::mirrorX(axisX);
    for (const Contour& c : contours_) {
        Contour full = c;
        Path one;
        one.contours_.push_back(c);
        Path back = one.transformed(m).reversed();
        const Contour& bc = back.contours_.front();
        // If the contour ends off the axis, its mirror starts elsewhere and a straight line
        // bridges the gap. The comparison is exact, so even a tiny offset adds a line.
        if (!(bc.start == (c.segs.empty() ? c.start : c.segs.back().end))) {
            full.segs.push_back(Segment{Seg::Line, {}, {}, bc.start});
        }
        full.segs.insert(full.segs.end(), bc.segs.begin(), bc.segs.end());
        full.closed = true;
        r.contours_.push_back(std::move(full));
    }
    return r;
}

BoxF Path::bounds() const {
    BoxF b{1e30f, 1e30f, -1e30f, -1e30f};
    auto grow = [&](Vec2 p) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    };
    for (const Contour& c : contours_) {
        grow(c.start);
        for (const Segment& s : c.segs) {
            if (s.kind != Seg::Line) grow(s.c1);
            if (s.kind == Seg::Cubic) grow(s.c2);
            grow(s.end);
        }
    }
    // The box is still inverted when no point was seen, as for an empty path.
    if (b.x0 > b.x1) return {};
    return b;
}

std::vector<Polyline> Path::flatten(const Affine& m, float tolerance) const {
    std::vector<Polyline> out;
    for (const Contour& c : contours_) {
        Polyline pl;
        pl.closed = c.closed;
        Vec2 p0 = m.apply(c.start);
        pl.pts.push_back(p0);
        for (const Segment& s : c.segs) {
            Vec2 e = m.apply(s.end);
            if (s.kind == Seg::Line) {
                pl.pts.push_back(e);
            } else if (s.kind == Seg::Quad) {
                Vec2 q = m.apply(s.c1);
                // A quarter of the second difference is the curve's greatest distance from its
                // chord. For (0,0), (10,0), (10,10) that is 3.54, which at tolerance 0.2 gives 5
                // steps.
                int n = curveSteps(length(p0 - q * 2 + e) * 0.25f, tolerance);
                for (int i = 1; i <= n; ++i) {
                    float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
                    pl.pts.push_back(p0 * (u * u) + q * (2 * u * t) + e * (t * t));
                }
            } else {
                Vec2 q1 = m.apply(s.c1), q2 = m.apply(s.c2);
                float dev = std::max(length(p0 - q1 * 2 + q2), length(q1 - q2 * 2 + e)) * 0.75f;
                int n = curveSteps(dev, tolerance);
                for (int i = 1; i <= n; ++i) {
                    float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
                    pl.pts.push_back(p0 * (u * u * u) + q1 * (3 * u * u * t) + q2 * (3 * u * t * t) +
                                     e * (t * t * t));
                }
            }
            p0 = e;
        }
        // A closed contour with a single point is dropped, while an open one is kept as a
        // one-point polyline.
        if (pl.pts.size() >= 2 || !pl.closed) out.push_back(std::move(pl));
    }
    return out;
}

}  // namespace vx::art
