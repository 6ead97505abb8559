#include "presentation/art/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vx::art {

namespace {

struct Edge {
    float x0, y0, y1, dxdy;
    int dir;
};

struct Crossing {
    float x;
    int dir;
};

float signedArea(const std::vector<Vec2>& pts) {
    float s = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        s += p.x * q.y - q.x * p.y;
    }
    return s * 0.5f;
}

// Coverage is summed in fixed point: whole integers make the running sum below a one-cycle chain.
constexpr int32_t kFull = 1 << 16;

int32_t fixedOf(float v) { return static_cast<int32_t>(v * static_cast<float>(kFull) + 0.5f); }

// Adds the span [xa, xb) (pixels relative to the row start) with weight w (a share of kFull): partial
// pixels directly, whole pixels through a running-sum array so a wide span costs the same as a narrow one.
void addSpan(float xa, float xb, float w, std::vector<int32_t>& cov, std::vector<int32_t>& acc) {
    if (xb <= xa) return;
    int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
    if (ia == ib) {
        cov[static_cast<size_t>(ia)] += fixedOf((xb - xa) * w);
        return;
    }
    const int32_t whole = fixedOf(w);
    cov[static_cast<size_t>(ia)] += fixedOf((static_cast<float>(ia + 1) - xa) * w);
    acc[static_cast<size_t>(ia) + 1] += whole;
    acc[static_cast<size_t>(ib)] -= whole;
    cov[static_cast<size_t>(ib)] += fixedOf((xb - static_cast<float>(ib)) * w);
}

}  // namespace

void rasterize(const std::vector<Polyline>& outline, FillRule rule, int width, int height,
               const CoverageRow& row) {
    if (width <= 0 || height <= 0) return;
    std::vector<Edge> edges;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const Polyline& pl : outline) {
        size_t n = pl.pts.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = pl.pts[i], b = pl.pts[(i + 1) % n];
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
                return;  // a broken outline paints nothing rather than garbage
            }
            minX = std::min({minX, a.x, b.x});
            maxX = std::max({maxX, a.x, b.x});
            if (a.y == b.y) continue;
            int dir = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                dir = -1;
            }
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, b.y);
            edges.push_back(Edge{a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
        }
    }
    if (edges.empty()) return;
    int bx0 = std::max(0, pixelIndex(std::floor(minX)));
    int bx1 = std::min(width, pixelIndex(std::ceil(maxX)) + 1);
    int by0 = std::max(0, pixelIndex(std::floor(minY)));
    int by1 = std::min(height, pixelIndex(std::ceil(maxY)) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;

    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const int span = bx1 - bx0;
    std::vector<int32_t> cov(static_cast<size_t>(span) + 2), acc(static_cast<size_t>(span) + 2);
    std::vector<float> out(static_cast<size_t>(span) + 2);
    // Edges crossing the current sample line, kept in order of x: from one line to the next the order
    // barely changes, so an insertion sort keeps it in linear time.
    std::vector<Crossing> xs;
    std::vector<const Edge*> active;
    size_t next = 0;
    const float limit = static_cast<float>(span);
    const float w = 1.0f / kSubRows;
    const float left = static_cast<float>(bx0);

    // Blocks of 16 pixels that spans touched in this row: hollow shapes (strokes of big outlines) then
    // cost only what they cover, not the whole width between their sides.
    constexpr int kBlock = 16;
    std::vector<uint8_t> touched(static_cast<size_t>(span + 2) / kBlock + 1, 0);
    bool any = false;
    for (int y = by0; y < by1; ++y) {
        any = false;
        for (int s = 0; s < kSubRows; ++s) {
            float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * w;
            size_t kept = 0;
            for (size_t i = 0; i < active.size(); ++i) {
                const Edge* e = active[i];
                if (e->y1 <= sy) continue;
                active[kept] = e;
                xs[kept] = {e->x0 + (sy - e->y0) * e->dxdy - left, e->dir};
                ++kept;
            }
            active.resize(kept);
            xs.resize(kept);
            while (next < edges.size() && edges[next].y0 <= sy) {
                const Edge* e = &edges[next++];
                if (e->y1 <= sy) continue;
                active.push_back(e);
                xs.push_back({e->x0 + (sy - e->y0) * e->dxdy - left, e->dir});
            }
            if (xs.size() < 2) continue;
            for (size_t i = 1; i < xs.size(); ++i) {
                if (!(xs[i].x < xs[i - 1].x)) continue;
                Crossing v = xs[i];
                const Edge* ve = active[i];
                size_t j = i;
                while (j > 0 && xs[j - 1].x > v.x) {
                    xs[j] = xs[j - 1];
                    active[j] = active[j - 1];
                    --j;
                }
                xs[j] = v;
                active[j] = ve;
            }
            // When only vertical edges cross the whole row (rectangles), every sample line is the same:
            // one line at full weight does for all of them.
            bool steady = false;
            if (s == 0) {
                float lastSy = static_cast<float>(y) + (static_cast<float>(kSubRows) - 0.5f) * w;
                steady = next >= edges.size() || edges[next].y0 > lastSy;
                for (size_t i = 0; steady && i < active.size(); ++i) {
                    steady = active[i]->dxdy == 0 && active[i]->y1 > lastSy;
                }
            }
            const float weight = steady ? 1.0f : w;
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].dir;
                bool inside = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
                if (!inside) continue;
                float xa = std::clamp(xs[i].x, 0.0f, limit), xb = std::clamp(xs[i + 1].x, 0.0f, limit);
                if (xb <= xa) continue;
                addSpan(xa, xb, weight, cov, acc);
                for (int k = static_cast<int>(xa) / kBlock; k <= static_cast<int>(xb) / kBlock; ++k) {
                    touched[static_cast<size_t>(k)] = 1;
                }
                any = true;
            }
            if (steady) break;
        }
        if (!any) continue;
        const int blocks = static_cast<int>(touched.size());
        for (int k = 0; k < blocks; ++k) {
            if (!touched[static_cast<size_t>(k)]) continue;
            int k1 = k;
            while (k1 + 1 < blocks && touched[static_cast<size_t>(k1 + 1)]) ++k1;
            // Every span's running-sum entries lie inside the blocks it touched, so a stretch of touched
            // blocks starts from zero.
            int a = k * kBlock, last = std::min((k1 + 1) * kBlock - 1, span - 1);
            int32_t run = 0;
            constexpr float kScale = 1.0f / static_cast<float>(kFull);
            for (int i = a; i <= last; ++i) {
                run += acc[static_cast<size_t>(i)];
                float v = static_cast<float>(cov[static_cast<size_t>(i)] + run) * kScale;
                v = v < 0.0f ? 0.0f : v;
                out[static_cast<size_t>(i)] = v > 1.0f ? 1.0f : v;
            }
            if (last >= a) row(y, bx0 + a, bx0 + last, out.data() + a);
            int end = std::min(span + 2, (k1 + 1) * kBlock);
            std::fill(cov.begin() + a, cov.begin() + end, 0);
            std::fill(acc.begin() + a, acc.begin() + end, 0);
            std::fill(touched.begin() + k, touched.begin() + k1 + 1, uint8_t{0});
            k = k1;
        }
    }
}

std::vector<Polyline> strokeOutline(const std::vector<Polyline>& lines, float halfWidth, LineCap cap) {
    std::vector<Polyline> out;
    if (!(halfWidth > 0) || !std::isfinite(halfWidth)) return out;
    auto addPoly = [&](std::vector<Vec2> pts) {
        if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        out.push_back(Polyline{std::move(pts), true});
    };
    int discSteps = std::clamp(pixelIndex(std::ceil(halfWidth * 2.5f)), 12, 64);
    auto addDisc = [&](Vec2 c) {
        std::vector<Vec2> pts;
        for (int i = 0; i < discSteps; ++i) {
            float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(discSteps);
            pts.push_back({c.x + halfWidth * std::cos(a), c.y + halfWidth * std::sin(a)});
        }
        addPoly(std::move(pts));
    };

    for (const Polyline& line : lines) {
        std::vector<Vec2> p;
        for (const Vec2& v : line.pts) {
            if (p.empty() || std::hypot(v.x - p.back().x, v.y - p.back().y) > 1e-3f) p.push_back(v);
        }
        bool closed = line.closed;
        if (closed && p.size() > 2 &&
            std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) <= 1e-3f) {
            p.pop_back();
        }
        if (p.size() == 1) {
            if (cap == LineCap::Round) addDisc(p[0]);
            continue;
        }
        if (p.size() < 2) continue;
        size_t segs = closed ? p.size() : p.size() - 1;
        std::vector<Vec2> normals(segs);
        for (size_t i = 0; i < segs; ++i) {
            Vec2 a = p[i], b = p[(i + 1) % p.size()];
            float len = std::hypot(b.x - a.x, b.y - a.y);
            normals[i] = {-(b.y - a.y) / len * halfWidth, (b.x - a.x) / len * halfWidth};
        }
        for (size_t i = 0; i < segs; ++i) {
            Vec2 a = p[i], b = p[(i + 1) % p.size()], n = normals[i];
            if (!closed && cap == LineCap::Square) {
                Vec2 dir{n.y, -n.x};  // along the segment, halfWidth long
                if (i == 0) a = a - dir;
                if (i + 1 == segs) b = b + dir;
            }
            addPoly({a + n, b + n, b - n, a - n});
        }
        // Joins: where the line barely turns (flattened curves), a wedge fills the gap on the outer side;
        // where it turns sharply, a disc rounds the corner.
        size_t first = closed ? 0 : 1, last = segs;
        for (size_t i = first; i < last; ++i) {
            Vec2 v = p[i % p.size()];
            Vec2 n0 = normals[(i + segs - 1) % segs], n1 = normals[i % segs];
            float cosTurn = (n0.x * n1.x + n0.y * n1.y) / (halfWidth * halfWidth);
            if (cosTurn < 0.94f) {
                addDisc(v);
            } else {
                float turn = n0.x * n1.y - n0.y * n1.x;
                if (turn > 0) {
                    addPoly({v, v - n0, v - n1});
                } else if (turn < 0) {
                    addPoly({v, v + n0, v + n1});
                }
            }
        }
        if (!closed && cap == LineCap::Round) {
            addDisc(p.front());
            addDisc(p.back());
        }
    }
    return out;
}

namespace {

void boxPass(const float* src, int stride, float* dst, int n, int r) {
    // Zero beyond the edges, so soft shadows fade out instead of smearing the border.
    float sum = 0;
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int i = 0; i < std::min(r, n); ++i) sum += src[i * stride];
    // The window enters from the right and leaves on the left; split the walk so the middle part has
    // no edge tests.
    int i = 0;
    const int enterEnd = std::min(n, r + 1);  // i < enterEnd: nothing leaves yet
    for (; i < enterEnd; ++i) {
        if (i + r < n) sum += src[(i + r) * stride];
        dst[i] = std::max(0.0f, sum * inv);
    }
    for (; i + r < n; ++i) {
        sum += src[(i + r) * stride] - src[(i - r - 1) * stride];
        dst[i] = std::max(0.0f, sum * inv);
    }
    for (; i < n; ++i) {
        sum -= src[(i - r - 1) * stride];
        dst[i] = std::max(0.0f, sum * inv);
    }
}

}  // namespace

void blurMask(std::vector<float>& mask, int width, int height, float radius) {
    if (width <= 0 || height <= 0 || !(radius > 0.25f)) return;
    const size_t w = static_cast<size_t>(width);
    if (mask.size() < w * static_cast<size_t>(height)) return;
    int r = std::clamp(pixelIndex(std::round(radius / 2.0f)), 1, std::max(width, height));
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    std::vector<float> line(std::max(w, static_cast<size_t>(height)));
    std::vector<float> sum(w), column(mask.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            float* rowp = mask.data() + static_cast<size_t>(y) * w;
            boxPass(rowp, 1, line.data(), width, r);
            std::copy(line.begin(), line.begin() + width, rowp);
        }
        // Vertical: a running sum per column, walked row by row so memory is read in order.
        std::fill(sum.begin(), sum.end(), 0.0f);
        auto rowAt = [&](int y) { return mask.data() + static_cast<size_t>(y) * w; };
        for (int y = 0; y < std::min(r, height); ++y) {
            const float* src = rowAt(y);
            for (size_t x = 0; x < w; ++x) sum[x] += src[x];
        }
        for (int y = 0; y < height; ++y) {
            if (y + r < height) {
                const float* add = rowAt(y + r);
                for (size_t x = 0; x < w; ++x) sum[x] += add[x];
            }
            if (y - r - 1 >= 0) {
                const float* sub = rowAt(y - r - 1);
                for (size_t x = 0; x < w; ++x) sum[x] -= sub[x];
            }
            float* out = column.data() + static_cast<size_t>(y) * w;
            for (size_t x = 0; x < w; ++x) out[x] = std::max(0.0f, sum[x] * inv);
        }
        mask.swap(column);
    }
}

}  // namespace vx::art
