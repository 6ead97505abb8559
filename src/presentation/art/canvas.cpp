/*
 * Software painter that turns vector paths into antialiased pixels held as premultiplied floats.
 * Shapes are flattened through the current transform into pixel space, then rasterized into rows
 * of coverage; each row is trimmed and weighted by the clip, multiplied by the opacity and blended
 * with a colour from the paint. Soft shapes and shadows take a side path through a blurred
 * coverage mask but end in the same clip and blend code. Transform, clip, opacity and blend mode
 * form one state that save and restore stack, so drawing depends on the state at the time of the
 * call.
 */
#include "presentation/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace vx::art {

namespace {

// Bounds a canvas to 8192 * 8192 = 67,108,864 pixels; a negative size becomes 0 and gives an empty
// canvas.
constexpr int kMaxSide = 8192;
constexpr float kTolerance = 0.1f;  // pixels of curve flattening error

Paint::Premul premul(eng::Color c) {
    float a = static_cast<float>(c.a) / 255.0f;
    return {static_cast<float>(c.r) / 255.0f * a, static_cast<float>(c.g) / 255.0f * a,
            static_cast<float>(c.b) / 255.0f * a, a};
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

eng::Color unpremul(const Paint::Premul& p) {
    // Alpha this small would round to byte 0, so the pixel is reported empty instead of dividing
    // by a value near zero.
    if (p.a <= 0.5f / 255.0f) return {0, 0, 0, 0};
    float inv = 1.0f / p.a;
    return {toByte(p.r * inv), toByte(p.g * inv), toByte(p.b * inv), toByte(p.a)};
}

}  // namespace

Paint::Paint(eng::Color c) : solid_(premul(c)) {}

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.p0_ = from;
    p.p1_ = to;
    p.buildTable(std::move(stops));
    return p;
}

Paint Paint::radial(Vec2 centre, float rx, float ry, std::vector<ColorStop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.p0_ = centre;
    // The radii are divisors when a span is painted, so they are made positive and kept away from
    // zero.
    p.radii_ = {std::max(std::fabs(rx), 1e-4f), std::max(std::fabs(ry), 1e-4f)};
    p.buildTable(std::move(stops));
    return p;
}

// Bakes the gradient into 256 colours so that painting a pixel is one lookup. The stable sort
// keeps stops with the same t in the given order, which makes two of them a hard edge: the colour
// runs up to the first and continues from the second.
void Paint::buildTable(std::vector<ColorStop> stops) {
    auto table = std::make_shared<std::array<Premul, 256>>();
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.t < b.t; });
    // Without stops the paint becomes fully transparent, and front and back below always have an
    // element to read.
    if (stops.empty()) stops.push_back({0, eng::Color{0, 0, 0, 0}});
    for (int i = 0; i < 256; ++i) {
        float t = static_cast<float>(i) / 255.0f;
        size_t k = 0;
        while (k < stops.size() && stops[k].t < t) ++k;
        Premul c;
        // Here k is the first stop at or after t; positions outside the stops take the nearest end
        // colour. With stops at 0, 0.45 and 1, entry 102 has t = 0.4, so k = 1 and f = 0.4 / 0.45,
        // about 0.89.
        if (k == 0) {
            c = premul(stops.front().color);
        } else if (k == stops.size()) {
            c = premul(stops.back().color);
        } else {
            // Blend premultiplied, so fading to transparent never darkens the edge.
            const ColorStop& a = stops[k - 1];
            const ColorStop& b = stops[k];
            float span = b.t - a.t;
            // Stops that nearly coincide would divide by almost nothing, so the later colour is
            // taken outright.
            float f = span > 1e-6f ? (t - a.t) / span : 1.0f;
            Premul pa = premul(a.color), pb = premul(b.color);
            c = {pa.r + (pb.r - pa.r) * f, pa.g + (pb.g - pa.g) * f, pa.b + (pb.b - pa.b) * f,
                 pa.a + (pb.a - pa.a) * f};
        }
        (*table)[static_cast<size_t>(i)] = c;
    }
    solid_ = (*table)[0];
    table_ = std::move(table);
}

const Paint::Premul& Paint::at(float t) const {
    if (!table_) return solid_;
    // Rounds to the nearest entry, and holds the end colours beyond 0..1: t = 0.5 reads entry 128,
    // t = 3 reads entry 255. The reference points into the paint, which must outlive its use.
    float c = std::clamp(t, 0.0f, 1.0f) * 255.0f + 0.5f;
    return (*table_)[static_cast<size_t>(c)];
}

Canvas::Canvas(int width, int height)
    : w_(std::clamp(width, 0, kMaxSide)),
      h_(std::clamp(height, 0, kMaxSide)),
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_)) {}

// Overwrites the whole canvas; clip, transform, opacity and blend mode play no part.
void Canvas::clear(eng::Color c) { std::fill(px_.begin(), px_.end(), premul(c)); }

void Canvas::save() { stack_.push_back(state_); }

void Canvas::restore() {
    if (stack_.empty()) return;  // an unmatched restore keeps the current state
    state_ = stack_.back();
    stack_.pop_back();
}

void Canvas::concat(const Affine& m) { state_.m = state_.m * m; }

void Canvas::setOpacity(float alpha) {
    // std::clamp would let NaN through, so a value that is not finite counts as 0, at which
    // drawing is skipped. The new value replaces the old one instead of multiplying it.
    state_.opacity = std::clamp(std::isfinite(alpha) ? alpha : 0.0f, 0.0f, 1.0f);
}

float Canvas::tolerance() const { return kTolerance; }

// Narrows the clip to the current one times the coverage of p. The mask covers only the part of
// the shape's box that lies within the canvas and the old clip. A shape without such a part leaves
// an empty mask, and clipSpan then rejects rows until restore brings back an earlier clip.
void Canvas::clip(const Path& p, FillRule rule) {
    std::vector<Polyline> outline = p.flatten(state_.m, tolerance());
    // The box starts inside out, so an outline without points fails the test below; testing for
    // finite values comes before they are turned into pixel indexes.
    float fx0 = 1e30f, fy0 = 1e30f, fx1 = -1e30f, fy1 = -1e30f;
    for (const Polyline& pl : outline) {
        for (const Vec2& v : pl.pts) {
            fx0 = std::min(fx0, v.x), fy0 = std::min(fy0, v.y), fx1 = std::max(fx1, v.x),
            fy1 = std::max(fy1, v.y);
        }
    }
    auto mask = std::make_shared<ClipMask>();
    if (fx0 <= fx1 && std::isfinite(fx0) && std::isfinite(fx1) && std::isfinite(fy0) && std::isfinite(fy1)) {
        int x0 = std::max(0, pixelIndex(std::floor(fx0))), y0 = std::max(0, pixelIndex(std::floor(fy0)));
        int x1 = std::min(w_, pixelIndex(std::ceil(fx1)) + 1),
            y1 = std::min(h_, pixelIndex(std::ceil(fy1)) + 1);
        if (state_.clip) {
            const ClipMask& o = *state_.clip;
            // Staying inside the old mask's box is what keeps the row lookup in the old mask below
            // within its storage.
            x0 = std::max(x0, o.x0), y0 = std::max(y0, o.y0);
            x1 = std::min(x1, o.x0 + o.w), y1 = std::min(y1, o.y0 + o.h);
        }
        if (x1 > x0 && y1 > y0) {
            mask->x0 = x0, mask->y0 = y0, mask->w = x1 - x0, mask->h = y1 - y0;
            mask->a.assign(static_cast<size_t>(mask->w) * static_cast<size_t>(mask->h), 0.0f);
        }
    }
    if (mask->w > 0) {
        ClipMask& m = *mask;
        rasterize(outline, rule, w_, h_, [&](int y, int xa, int xb, const float* cov) {
            // The rasterizer works on the whole canvas, so rows and columns outside the mask are
            // dropped here. cov counts from xa and row from m.x0, hence the two different offsets.
            if (y < m.y0 || y >= m.y0 + m.h) return;
            float* row = m.a.data() + static_cast<size_t>(y - m.y0) * static_cast<size_t>(m.w);
            for (int x = std::max(xa, m.x0); x <= std::min(xb, m.x0 + m.w - 1); ++x)
                row[x - m.x0] = cov[x - xa];
        });
        if (state_.clip) {
            const ClipMask& o = *state_.clip;
            for (int y = 0; y < m.h; ++y) {
                float* row = m.a.data() + static_cast<size_t>(y) * static_cast<size_t>(m.w);
                const float* old = o.a.data() +
                                   static_cast<size_t>(y + m.y0 - o.y0) * static_cast<size_t>(o.w) +
                                   (m.x0 - o.x0);
                // Soft edges multiply: a pixel half covered by both shapes keeps 0.25.
                for (int x = 0; x < m.w; ++x) row[x] *= old[x];
            }
        }
    }
    // A new mask replaces the old one, which is never edited in place: states on the stack may
    // still share it.
    state_.clip = std::move(mask);
}

void Canvas::clipOut(const Path& p, FillRule rule) {
    auto mask = std::make_shared<ClipMask>();
    if (state_.clip) {
        *mask = *state_.clip;
    } else {
        mask->w = w_, mask->h = h_;
        mask->a.assign(px_.size(), 1.0f);
    }
    ClipMask& m = *mask;
    rasterize(p.flatten(state_.m, tolerance()), rule, w_, h_, [&](int y, int xa, int xb, const float* cov) {
        if (y < m.y0 || y >= m.y0 + m.h) return;
        float* row = m.a.data() + static_cast<size_t>(y - m.y0) * static_cast<size_t>(m.w);
        for (int x = std::max(xa, m.x0); x <= std::min(xb, m.x0 + m.w - 1); ++x)
            row[x - m.x0] *= 1 - cov[x - xa];
    });
    state_.clip = std::move(mask);
}

// Narrows the span x0..x1 to the clip's box and returns false when nothing is left. Afterwards
// clipRow, if set, starts at the new x0, while the caller must advance its own coverage by skip. A
// span 10..20 against a mask over 14..17 becomes 14..17 with skip 4.
bool Canvas::clipSpan(int y, int& x0, int& x1, const float*& clipRow, int& skip) const {
    skip = 0;
    clipRow = nullptr;
    if (!state_.clip) return true;
    const ClipMask& m = *state_.clip;
    if (y < m.y0 || y >= m.y0 + m.h) return false;
    int nx0 = std::max(x0, m.x0), nx1 = std::min(x1, m.x0 + m.w - 1);
    if (nx1 < nx0) return false;
    skip = nx0 - x0;
    x0 = nx0;
    x1 = nx1;
    clipRow = m.a.data() + static_cast<size_t>(y - m.y0) * static_cast<size_t>(m.w) +
              static_cast<size_t>(x0 - m.x0);
    return true;
}

void Canvas::fill(const Path& p, const Paint& paint, FillRule rule) {
    paintMask(p.flatten(state_.m, tolerance()), rule, paint);
}

void Canvas::stroke(const Path& p, float width, const Paint& paint, LineCap cap) {
    // The path is flattened in pixel space first, so the width has to be converted too: width 4 at
    // scale 2 gives half = 4 pixels. Under an uneven scale the line keeps one averaged width.
    float half = width * state_.m.meanScale() * 0.5f;
    // NonZero lets overlapping pieces of the stroke's outline merge instead of cutting holes in
    // each other.
    paintMask(strokeOutline(p.flatten(state_.m, tolerance()), half, cap), FillRule::NonZero, paint);
}

void Canvas::paintMask(const std::vector<Polyline>& outline, FillRule rule, const Paint& paint) {
    if (state_.opacity <= 0) return;
    rasterize(outline, rule, w_, h_,
              [&](int y, int x0, int x1, const float* cov) { blendSpan(y, x0, x1, cov, paint); });
}

namespace {

template <Blend B>
inline void composeAs(Paint::Premul& d, const Paint::Premul& s, float a) {
    if constexpr (B == Blend::Over) {
        // Both colours are premultiplied, so coverage scales the source as a whole and the target
        // keeps the share the source leaves open.
        float k = 1 - s.a * a;
        d = {s.r * a + d.r * k, s.g * a + d.g * k, s.b * a + d.b * k, s.a * a + d.a * k};
    } else if constexpr (B == Blend::Add) {
        // Alpha is raised first because it then caps the channels; premultiplied colour must not
        // exceed alpha, or converting back would overshoot.
        d.a = std::min(1.0f, d.a + s.a * a);
        d.r = std::min(d.a, d.r + s.r * a);
        d.g = std::min(d.a, d.g + s.g * a);
        d.b = std::min(d.a, d.b + s.b * a);
    } else {
        // Fills only what is still transparent: over alpha 0.75 an opaque source gets a share of
        // 0.25, and an opaque pixel does not change.
        float k = a * (1 - d.a);
        d = {d.r + s.r * k, d.g + s.g * k, d.b + s.b * k, d.a + s.a * k};
    }
}

// Where the paint's colour comes from, per pixel along a row.
struct SolidSource {
    Paint::Premul c;
    const Paint::Premul& next() const { return c; }
};
// Walks a gradient along a row by adding a constant step, which works because t changes linearly
// with x under an affine transform.
struct LinearSource {
    const Paint& p;
    float t, dt;
    const Paint::Premul& next() {
        const Paint::Premul& c = p.at(t);
        t += dt;
        return c;
    }
};
// r is the offset from the centre in units of the radii, so its length is 0 at the centre and 1 on
// the ellipse. It steps evenly along a row; only the length needs a root per pixel.
struct RadialSource {
    const Paint& p;
    Vec2 r, dr;
    const Paint::Premul& next() {
        const Paint::Premul& c = p.at(std::sqrt(r.x * r.x + r.y * r.y));
        r = r + dr;
        return c;
    }
};

template <Blend B, class Source>
void spanAs(Paint::Premul* row, const float* cov, const float* clipRow, int x0, int x1, float op,
            Source src) {
    for (int x = x0; x <= x1; ++x) {
        float a = cov[x - x0] * op;
        if (clipRow) a *= clipRow[x - x0];
        // The source advances even where coverage is zero; skipping it there would shift the
        // gradient for the rest of the row.
        const Paint::Premul& c = src.next();
        if (a > 0) composeAs<B>(row[x], c, a);
    }
}

// Chooses the blend mode once per span, so the pixel loop is compiled separately for each mode and
// has no switch inside.
template <class Source>
void spanBlend(Blend b, Paint::Premul* row, const float* cov, const float* clipRow, int x0, int x1, float op,
               Source src) {
    switch (b) {
        case Blend::Over:
            spanAs<Blend::Over>(row, cov, clipRow, x0, x1, op, src);
            break;
        case Blend::Add:
            spanAs<Blend::Add>(row, cov, clipRow, x0, x1, op, src);
            break;
        case Blend::Behind:
            spanAs<Blend::Behind>(row, cov, clipRow, x0, x1, op, src);
            break;
    }
}

}  // namespace

void Canvas::blendSpan(int y, int x0, int x1, const float* cov, const Paint& paint) {
    const float* clipRow = nullptr;
    int skip = 0;
    if (!clipSpan(y, x0, x1, clipRow, skip)) return;
    // The clip may have moved x0 to the right; coverage must follow, or it would be applied to the
    // wrong pixels.
    cov += skip;
    Px* row = px_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
    const float op = state_.opacity;
    // Gradients are defined in user space, so pixel centres are taken back through the inverse and
    // the colours move and scale with the shape.
    const Affine inv = state_.m.inverse();
    // User-space position of the first pixel centre and its step per pixel to the right.
    const Vec2 u0 = inv.apply({static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f});
    const Vec2 du{inv.a, inv.b};
    switch (paint.kind()) {
        case Paint::Kind::Solid:
            spanBlend(state_.blend, row, cov, clipRow, x0, x1, op, SolidSource{paint.solid()});
            break;
        case Paint::Kind::Linear: {
            Vec2 d = paint.to() - paint.from();
            // The floor covers a gradient whose two ends coincide. From (0, 0) to (100, 0) without
            // a transform, pixel 25 has its centre at 25.5, so t = 0.255 and dt = 0.01.
            float len2 = std::max(d.x * d.x + d.y * d.y, 1e-8f);
            float t = ((u0.x - paint.from().x) * d.x + (u0.y - paint.from().y) * d.y) / len2;
            float dt = (du.x * d.x + du.y * d.y) / len2;
            spanBlend(state_.blend, row, cov, clipRow, x0, x1, op, LinearSource{paint, t, dt});
            break;
        }
        case Paint::Kind::Radial: {
            Vec2 rad = paint.radii();
            Vec2 r0{(u0.x - paint.from().x) / rad.x, (u0.y - paint.from().y) / rad.y};
            Vec2 dr{du.x / rad.x, du.y / rad.y};
            spanBlend(state_.blend, row, cov, clipRow, x0, x1, op, RadialSource{paint, r0, dr});
            break;
        }
    }
}

// Paints one colour through a mask of mw x mh values whose top-left lies at (mx, my). The mask may
// hang over any side of the canvas: with my = -5 the loop starts at mask row 5, which lands on
// canvas row 0.
void Canvas::paintAlpha(const std::vector<float>& mask, int mx, int my, int mw, int mh, eng::Color c) {
    for (int j = std::max(0, -my); j < mh && my + j < h_; ++j) {
        int y = my + j;
        int x0 = std::max(0, mx), x1 = std::min(w_, mx + mw) - 1;
        const float* clipRow = nullptr;
        int skip = 0;
        if (x1 < x0 || !clipSpan(y, x0, x1, clipRow, skip)) continue;
        Px* row = px_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
        // x0 is read after clipSpan may have moved it, so this offset already includes the clipped
        // part and skip is not needed.
        const float* m = mask.data() + static_cast<size_t>(j) * static_cast<size_t>(mw) + (x0 - mx);
        spanBlend(state_.blend, row, m, clipRow, x0, x1, state_.opacity, SolidSource{premul(c)});
    }
}

// Draws p as a soft shape: rasterizes it into a mask of its own, widens it by spread, blurs it and
// paints the result through the clip. blur, offset and spread are in user units; blur and spread
// are converted with the transform's mean scale.
void Canvas::fillBlurred(const Path& p, eng::Color c, float blur, Vec2 offset, float spread) {
    if (state_.opacity <= 0 || c.a == 0) return;
    Affine m = state_.m * Affine::translation(offset.x, offset.y);
    std::vector<Polyline> outline = p.flatten(m, tolerance());
    float radius = std::max(0.0f, blur * state_.m.meanScale());
    float grow = std::max(0.0f, spread * state_.m.meanScale());
    // Blurs and spreads beyond a canvas's size look the same as at its size.
    const float limit = static_cast<float>(std::max(w_, h_));
    radius = std::min(radius, limit);
    grow = std::min(grow, limit);
    // Room around the shape for the blur and the spread to run out into; without it the soft edge
    // would be cut off at the shape's box.
    int margin = pixelIndex(std::ceil(radius * 1.6f + grow)) + 2;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Polyline& pl : outline) {
        for (const Vec2& v : pl.pts) {
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
    }
    // The negated comparison also stops an outline without points, whose box is still inside out.
    if (!(x0 <= x1) || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) {
        return;
    }
    // The mask reaches at most one margin beyond the canvas, so a huge or distant shape cannot
    // demand a huge mask, while parts just outside can still blur inwards.
    int mx = std::max(pixelIndex(std::floor(x0)) - margin, -margin);
    int my = std::max(pixelIndex(std::floor(y0)) - margin, -margin);
    int mx1 = std::min(pixelIndex(std::ceil(x1)) + margin, w_ + margin);
    int my1 = std::min(pixelIndex(std::ceil(y1)) + margin, h_ + margin);
    int mw = mx1 - mx, mh = my1 - my;
    if (mw <= 0 || mh <= 0) return;
    // A wide blur hides detail anyway: work at half resolution and scale the result back up.
    const int f = radius >= 4 ? 2 : 1;
    const float inv = 1.0f / static_cast<float>(f);
    // Rounded up so that an odd size keeps its last pixel: 101 at half resolution takes 51 cells.
    const int lw = (mw + f - 1) / f, lh = (mh + f - 1) / f;
    // Moves the outline into the mask's own coordinates. This edits the points in place, so the
    // box has to be measured before.
    for (Polyline& pl : outline) {
        for (Vec2& v : pl.pts)
            v = {(v.x - static_cast<float>(mx)) * inv, (v.y - static_cast<float>(my)) * inv};
    }
    std::vector<float> mask(static_cast<size_t>(lw) * static_cast<size_t>(lh), 0.0f);
    auto toMask = [&](int y, int xa, int xb, const float* cov) {
        float* row = mask.data() + static_cast<size_t>(y) * static_cast<size_t>(lw);
        // The larger value wins, so fill and widening stroke merge into one shape; adding them
        // would count their overlap twice.
        for (int x = xa; x <= xb; ++x) row[x] = std::max(row[x], cov[x - xa]);
    };
    rasterize(outline, FillRule::NonZero, lw, lh, toMask);
    if (grow > 0)
        rasterize(strokeOutline(outline, grow * inv, LineCap::Round), FillRule::NonZero, lw, lh, toMask);
    blurMask(mask, lw, lh, radius * inv);
    paintAlphaScaled(mask, lw, lh, f, mx, my, mw, mh, c);
}

void Canvas::paintAlphaScaled(const std::vector<float>& mask, int lw, int lh, int f, int mx, int my, int mw,
                              int mh, eng::Color c) {
    if (f <= 1) {
        paintAlpha(mask, mx, my, mw, mh, c);
        return;
    }
    const float inv = 1.0f / static_cast<float>(f);
    std::vector<float> full(static_cast<size_t>(mw) * static_cast<size_t>(mh));
    // Bilinear: the sample columns and weights are the same on every row.
    std::vector<int> cx0(static_cast<size_t>(mw)), cx1(static_cast<size_t>(mw));
    std::vector<float> cfx(static_cast<size_t>(mw));
    for (int i = 0; i < mw; ++i) {
        // Lines up pixel centres of the two sizes. At f = 2, pixel 1 maps to 0.25, a quarter of
        // the way from cell 0 to cell 1; pixel 0 maps to -0.25, where both columns clamp to cell
        // 0.
        float u = (static_cast<float>(i) + 0.5f) * inv - 0.5f;
        int x0 = static_cast<int>(std::floor(u));
        cfx[static_cast<size_t>(i)] = u - static_cast<float>(x0);
        cx0[static_cast<size_t>(i)] = std::clamp(x0, 0, lw - 1);
        cx1[static_cast<size_t>(i)] = std::clamp(x0 + 1, 0, lw - 1);
    }
    for (int j = 0; j < mh; ++j) {
        float v = (static_cast<float>(j) + 0.5f) * inv - 0.5f;
        int y0 = static_cast<int>(std::floor(v));
        float fy = v - static_cast<float>(y0);
        const float* r0 =
            mask.data() + static_cast<size_t>(std::clamp(y0, 0, lh - 1)) * static_cast<size_t>(lw);
        const float* r1 =
            mask.data() + static_cast<size_t>(std::clamp(y0 + 1, 0, lh - 1)) * static_cast<size_t>(lw);
        float* out = full.data() + static_cast<size_t>(j) * static_cast<size_t>(mw);
        for (size_t i = 0; i < static_cast<size_t>(mw); ++i) {
            float top = r0[cx0[i]] + (r0[cx1[i]] - r0[cx0[i]]) * cfx[i];
            float bottom = r1[cx0[i]] + (r1[cx1[i]] - r1[cx0[i]]) * cfx[i];
            out[i] = top + (bottom - top) * fy;
        }
    }
    paintAlpha(full, mx, my, mw, mh, c);
}

// Lays blurred, shifted and tinted copies of the picture's own alpha underneath it. Layers are
// painted behind what is there, so an earlier layer lies above the later ones, and clip and
// opacity still apply.
void Canvas::shadowBehind(const std::vector<SoftLayer>& layers) {
    if (w_ == 0 || h_ == 0) return;
    // The picture's alpha, at full and at half resolution (wide blurs work on the smaller one).
    std::vector<float> snap[3];
    auto snapshot = [&](int f) -> const std::vector<float>& {
        std::vector<float>& s = snap[f];
        if (!s.empty()) return s;
        int lw = (w_ + f - 1) / f, lh = (h_ + f - 1) / f;
        s.assign(static_cast<size_t>(lw) * static_cast<size_t>(lh), 0.0f);
        // Each cell averages its block of f x f pixels, so at f = 2 a pixel adds a quarter of its
        // alpha.
        const float share = 1.0f / static_cast<float>(f * f);
        for (int y = 0; y < h_; ++y) {
            float* row = s.data() + static_cast<size_t>(y / f) * static_cast<size_t>(lw);
            const Px* src = px_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
            for (int x = 0; x < w_; ++x) row[x / f] += src[x].a * share;
        }
        return s;
    };
    // Both snapshots are taken before any layer is painted.
    snapshot(1);
    // Painting a layer changes the canvas's alpha; a snapshot made after that would cast a shadow
    // of the shadow.
    snapshot(2);
    Blend keep = state_.blend;
    state_.blend = Blend::Behind;
    for (const SoftLayer& l : layers) {
        if (l.color.a == 0) continue;
        float radius = std::max(0.0f, l.blur * state_.m.meanScale());
        int f = radius >= 4 ? 2 : 1;
        int lw = (w_ + f - 1) / f, lh = (h_ + f - 1) / f;
        // The difference of two mapped points turns the offset into pixels with the transform's
        // scale and rotation but without its translation.
        Vec2 o = state_.m.apply(l.offset) - state_.m.apply({0, 0});
        int ox = pixelIndex(std::round(o.x / static_cast<float>(f)));
        int oy = pixelIndex(std::round(o.y / static_cast<float>(f)));
        const std::vector<float>& src = snap[f];
        std::vector<float> mask(src.size(), 0.0f);
        // These limits keep both the row written and the row read in range: oy = 3 fills rows 3
        // and up from row 0 on, oy = -3 starts reading at row 3. Cells with no source stay 0.
        for (int y = std::max(0, oy); y < std::min(lh, lh + oy); ++y) {
            const float* from = src.data() + static_cast<size_t>(y - oy) * static_cast<size_t>(lw);
            float* to = mask.data() + static_cast<size_t>(y) * static_cast<size_t>(lw);
            for (int x = std::max(0, ox); x < std::min(lw, lw + ox); ++x) to[x] = from[x - ox];
        }
        blurMask(mask, lw, lh, radius / static_cast<float>(f));
        if (l.gain != 1) {
            // Gain strengthens a shadow that the blur has thinned; the cap keeps the mask a valid
            // coverage.
            float g = std::max(0.0f, l.gain);
            for (float& v : mask) v = std::min(1.0f, v * g);
        }
        paintAlphaScaled(mask, lw, lh, f, 0, 0, w_, h_, l.color);
    }
    state_.blend = keep;
}

void Canvas::mirrored(float axisX, const std::function<void(Canvas&)>& draw) {
    if (!draw) return;
    save();
    // Each run sits in its own save and restore, so state set by draw does not leak into the
    // mirrored run or to the caller. A translucent shape across the axis is blended twice.
    draw(*this);
    restore();
    save();
    concat(Affine::mirrorX(axisX));
    draw(*this);
    restore();
}

eng::Color Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    return unpremul(px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]);
}

eng::Bitmap Canvas::toBitmap() const {
    eng::Bitmap bmp;
    bmp.width = w_;
    bmp.height = h_;
    bmp.pixels.resize(px_.size());
    for (size_t i = 0; i < px_.size(); ++i) {
        const Px& p = px_[i];
        if (p.a < 0.5f / 255.0f) {
            bmp.pixels[i] = 0;  // empty: its colour would only be noise
            continue;
        }
        float a = std::min(p.a, 1.0f);
        // Converts to straight alpha and to 0..255 in one factor: a = 0.5 with r = 0.25 gives inv
        // = 510 and a red of 128. Alpha that would round to 255 counts as opaque, so its colour is
        // not divided.
        float inv = a >= 1.0f - 0.5f / 255.0f ? 255.0f : 255.0f / a;
        auto channel = [inv](float v) {
            return static_cast<uint32_t>(std::clamp(v * inv, 0.0f, 255.0f) + 0.5f);
        };
        bmp.pixels[i] = (static_cast<uint32_t>(a * 255.0f + 0.5f) << 24) | (channel(p.r) << 16) |
                        (channel(p.g) << 8) | channel(p.b);
    }
    return bmp;
}

}  // namespace vx::art
