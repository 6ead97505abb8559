#pragma once
// A small anti-aliased software canvas that paints the game's sprites into eng::Bitmap.
// Pixels are kept premultiplied in floats while painting, so layers of soft edges and shadows blend
// without fringes; toBitmap() hands back plain (non-premultiplied) 0xAARRGGBB.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "presentation/art/path.h"
#include "presentation/art/raster.h"

namespace vx::art {

struct ColorStop {
    float t = 0;
    eng::Color color;
};

// How a shape is coloured: one colour, or a gradient given in the shape's own coordinates.
class Paint {
public:
    enum class Kind { Solid, Linear, Radial };
    struct Premul {
        float r = 0, g = 0, b = 0, a = 0;
    };

    Paint(eng::Color c = {});  // implicit: wherever a paint is wanted, a plain colour will do
    static Paint linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops);
    // Elliptical: t = 0 at the centre, 1 at the rim (rx, ry).
    static Paint radial(Vec2 centre, float rx, float ry, std::vector<ColorStop> stops);
    static Paint radial(Vec2 centre, float r, std::vector<ColorStop> stops) {
        return radial(centre, r, r, std::move(stops));
    }

    Kind kind() const { return kind_; }
    Vec2 from() const { return p0_; }
    Vec2 to() const { return p1_; }
    Vec2 radii() const { return radii_; }
    Premul solid() const { return solid_; }
    // Gradient colour for t in [0, 1] (clamped), from a 256-entry table.
    const Premul& at(float t) const;

private:
    void buildTable(std::vector<ColorStop> stops);

    Kind kind_ = Kind::Solid;
    Premul solid_;
    Vec2 p0_, p1_, radii_{1, 1};
    std::shared_ptr<const std::array<Premul, 256>> table_;
};

enum class Blend {
    Over,    // normal painting
    Add,     // lights and glints
    Behind,  // under what is already there (shadows, glows)
};

class Canvas {
public:
    Canvas(int width, int height);  // sizes are clamped to 0..8192

    int width() const { return w_; }
    int height() const { return h_; }
    void clear(eng::Color c = {0, 0, 0, 0});

    // Transform, clip, opacity and blend form a state that save()/restore() bracket.
    void save();
    void restore();
    void translate(float x, float y) { concat(Affine::translation(x, y)); }
    void rotate(float degrees) { concat(Affine::rotation(degrees)); }
    void scale(float sx, float sy) { concat(Affine::scaling(sx, sy)); }
    void concat(const Affine& m);
    void setTransform(const Affine& m) { state_.m = m; }
    const Affine& transform() const { return state_.m; }
    void setOpacity(float alpha);  // multiplies everything painted until restore()
    void setBlend(Blend b) { state_.blend = b; }
    // Narrows painting to the inside of `p` (anti-aliased); clips stack by intersection.
    void clip(const Path& p, FillRule rule = FillRule::NonZero);
    // Narrows painting to the outside of `p`.
    void clipOut(const Path& p, FillRule rule = FillRule::NonZero);

    void fill(const Path& p, const Paint& paint, FillRule rule = FillRule::NonZero);
    void stroke(const Path& p, float width, const Paint& paint, LineCap cap = LineCap::Round);
    // A blurred copy of the shape, grown by `spread` first; `blur`, `offset` and `spread` are in the current
    // units: soft shadows and glows.
    void fillBlurred(const Path& p, eng::Color c, float blur, Vec2 offset = {}, float spread = 0);
    // Soft copies of everything painted so far, laid underneath it: ground shadows and glows. All
    // layers are made from the same picture (a glow does not cast a shadow); each goes under the ones
    // before it. `gain` > 1 thickens the blurred alpha so a glow reaches further out.
    struct SoftLayer {
        eng::Color color;
        float blur = 0;
        Vec2 offset;
        float gain = 1;
    };
    void shadowBehind(const std::vector<SoftLayer>& layers);
    void shadowBehind(eng::Color c, float blur, Vec2 offset) {
        shadowBehind({SoftLayer{c, blur, offset, 1}});
    }
    // Runs `draw` twice: as is, then mirrored across x = axisX (in current units).
    void mirrored(float axisX, const std::function<void(Canvas&)>& draw);

    eng::Color pixel(int x, int y) const;  // transparent outside the canvas
    eng::Bitmap toBitmap() const;

private:
    // Coverage of the clip inside its bounding box; nothing shows outside the box.
    struct ClipMask {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<float> a;
    };
    struct State {
        Affine m;
        std::shared_ptr<const ClipMask> clip;  // null when unclipped
        float opacity = 1;
        Blend blend = Blend::Over;
    };
    using Px = Paint::Premul;

    float tolerance() const;
    // Narrows the span x0..x1 of row y to the clip; false when nothing of it shows. `clipRow` then
    // points at the clip coverage for the new x0 (null when unclipped), `skip` is how far x0 moved.
    bool clipSpan(int y, int& x0, int& x1, const float*& clipRow, int& skip) const;
    void paintMask(const std::vector<Polyline>& outline, FillRule rule, const Paint& paint);
    void blendSpan(int y, int x0, int x1, const float* cov, const Paint& paint);
    // Paints colour c through an alpha mask placed with its top-left at (mx, my).
    void paintAlpha(const std::vector<float>& mask, int mx, int my, int mw, int mh, eng::Color c);
    // The same from a mask at 1/f resolution covering mw x mh pixels, scaled up smoothly.
    void paintAlphaScaled(const std::vector<float>& low, int lw, int lh, int f, int mx, int my, int mw,
                          int mh, eng::Color c);

    int w_ = 0, h_ = 0;
    std::vector<Px> px_;
    State state_;
    std::vector<State> stack_;
};

}  // namespace vx::art
