// The software canvas and the sprite painters: coverage, compositing, transforms, and the promises the
// game makes about its art (sizes, transparency, planes that grow grander level by level).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>

#include "engine/render/sprite_registry.h"
#include "presentation/art/canvas.h"
#include "presentation/art/game_sprites.h"
#include "presentation/art/palette.h"
#include "presentation/art/sprites.h"

namespace vx::art {
namespace {

using eng::Bitmap;
using eng::Color;
using eng::rgb;

uint8_t alphaOf(const Bitmap& b, int x, int y) {
    // Pixels lie row by row, with alpha in the top byte of each 32-bit value.
    return static_cast<uint8_t>(b.pixels[static_cast<size_t>(y * b.width + x)] >> 24);
}

// Counts the pixels whose alpha reaches the threshold. The default of 128 takes a pixel as part of
// the shape once it is about half covered.
int opaqueCount(const Bitmap& b, uint8_t threshold = 128) {
    int n = 0;
    for (uint32_t p : b.pixels) n += (p >> 24) >= threshold;
    return n;
}

// Adds up alpha in units of one full pixel, so for an opaque shape the result is its area, with
// edge pixels counted by their share.
double alphaSum(const Canvas& c) {
    double s = 0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) s += c.pixel(x, y).a / 255.0;
    }
    return s;
}

// Compares each channel on its own; the default tolerance of 1 allows for rounding to 8 bits.
void expectColor(Color got, Color want, int tolerance = 1) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

// ---- coverage ---------------------------------------------------------------------------------------

TEST(CanvasCoverage, CircleIsSolidInsideClearOutsideAndSoftAtTheEdge) {
    Canvas c(64, 64);
    c.fill(Path::circle(32, 32, 20), rgb(0xFF0000));
    EXPECT_EQ(c.pixel(32, 32).a, 255);
    EXPECT_EQ(c.pixel(32, 32).r, 255);
    EXPECT_EQ(c.pixel(2, 2).a, 0);
    EXPECT_EQ(c.pixel(32, 55).a, 0);
    // Along the rim some pixels are only partly covered.
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        uint8_t a = c.pixel(x, 32).a;
        partial += a > 0 && a < 255;
    }
    // Column 45 meets the rim at a slant, about 15 pixels above and below the centre (√(400 − 13²)
    // ≈ 15.2), and so gives partly covered pixels. Row 32 meets it almost squarely and may give
    // none.
    for (int y = 0; y < 64; ++y) {
        uint8_t a = c.pixel(45, y).a;
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 2);
    // The covered area matches the circle's area.
    EXPECT_NEAR(alphaSum(c), std::numbers::pi * 400, std::numbers::pi * 400 * 0.01);
}

TEST(CanvasCoverage, FractionalRectanglesCoverTheirShareOfAPixel) {
    struct Case {
        float x0, y0, x1, y1, want;
    };
    const Case cases[] = {
        {10, 10, 10.5f, 11, 0.5f},    // half across
        {10, 10, 11, 10.25f, 0.25f},  // a quarter down
        {10.25f, 10, 10.75f, 10.5f, 0.25f},
        {9.5f, 9.5f, 10.5f, 10.5f, 0.25f},  // a pixel's corner
    };
    for (const Case& k : cases) {
        Canvas c(20, 20);
        c.fill(Path::rect(k.x0, k.y0, k.x1 - k.x0, k.y1 - k.y0), rgb(0x00FF00));
        // Pixel (10, 10) spans 10 to 11 both ways, so its alpha is the overlap of the rectangle
        // with that square. The last case covers half of it across and half down: 0.5 × 0.5 =
        // 0.25. The tolerance is wider than one alpha step of 1/255.
        EXPECT_NEAR(c.pixel(10, 10).a / 255.0, k.want, 0.01) << k.x0 << "," << k.y0;
    }
}

TEST(CanvasCoverage, FillRulesDecideAboutNestedContours) {
    Path nested = Path::rect(10, 10, 40, 40);
    nested.add(Path::rect(20, 20, 20, 20));  // same winding
    Canvas nonZero(60, 60), evenOdd(60, 60);
    // The point (30, 30) lies inside both contours, so its winding number is 2: not zero, hence
    // painted, but even, hence empty under the other rule.
    nonZero.fill(nested, rgb(0xFFFFFF), FillRule::NonZero);
    evenOdd.fill(nested, rgb(0xFFFFFF), FillRule::EvenOdd);
    EXPECT_EQ(nonZero.pixel(30, 30).a, 255);
    EXPECT_EQ(evenOdd.pixel(30, 30).a, 0);
    EXPECT_EQ(evenOdd.pixel(15, 15).a, 255);
    // A reversed inner contour is a hole even under the non-zero rule.
    Path ring = Path::rect(10, 10, 40, 40);
    // Reversed, the inner contour counts -1 against the outer +1, and the sum of 0 leaves the
    // hole.
    ring.add(Path::rect(20, 20, 20, 20).reversed());
    Canvas holed(60, 60);
    holed.fill(ring, rgb(0xFFFFFF));
    EXPECT_EQ(holed.pixel(30, 30).a, 0);
    EXPECT_EQ(holed.pixel(15, 30).a, 255);
}

TEST(CanvasCoverage, ConcavePolygonLeavesItsNotchEmpty) {
    // A "U": the notch between the arms stays clear.
    Canvas c(60, 60);
    c.fill(Path::polygon({{10, 10}, {20, 10}, {20, 40}, {40, 40}, {40, 10}, {50, 10}, {50, 50}, {10, 50}}),
           rgb(0x3366FF));
    EXPECT_EQ(c.pixel(30, 20).a, 0);
    EXPECT_EQ(c.pixel(15, 20).a, 255);
    EXPECT_EQ(c.pixel(45, 20).a, 255);
    EXPECT_EQ(c.pixel(30, 45).a, 255);
}

TEST(CanvasCoverage, StrokeCoversItsWidthAndTurnsCornersWithoutGaps) {
    Canvas c(60, 60);
    // A width of 4 centred on y = 30 covers y from 28 to 32, so rows 28 to 31 are full and rows 26
    // and 33 lie clear of it.
    c.stroke(Path().moveTo(10, 30).lineTo(50, 30), 4, rgb(0xFFFFFF), LineCap::Butt);
    EXPECT_EQ(c.pixel(30, 28).a, 255);
    EXPECT_EQ(c.pixel(30, 31).a, 255);
    EXPECT_EQ(c.pixel(30, 26).a, 0);
    EXPECT_EQ(c.pixel(30, 33).a, 0);
    EXPECT_EQ(c.pixel(8, 30).a, 0);  // butt caps stop at the ends
    Canvas corner(60, 60);
    // The two segments alone cover x 10–40 by y 7–13 and x 37–43 by y 10–40. Pixel (41, 8) is in
    // neither, so only the join can paint it.
    corner.stroke(Path().moveTo(10, 10).lineTo(40, 10).lineTo(40, 40), 6, rgb(0xFFFFFF));
    EXPECT_EQ(corner.pixel(41, 8).a, 255);  // outer corner is filled by the join
    EXPECT_EQ(corner.pixel(30, 30).a, 0);
}

// ---- compositing --------------------------------------------------------------------------------------

TEST(CanvasCompositing, HalfRedOverBlueAndOverNothing) {
    Canvas c(4, 4);
    c.clear(rgb(0x0000FF));
    // Alpha 128 of 255 leaves 127/255 of what is below: red 128, blue 127, and the result stays
    // opaque.
    c.fill(Path::rect(0, 0, 4, 4), rgb(0xFF0000, 128));
    expectColor(c.pixel(1, 1), {128, 0, 127, 255});
    // Over transparency the colour stays pure and only the alpha is partial: output is not premultiplied.
    Canvas empty(4, 4);
    empty.fill(Path::rect(0, 0, 4, 4), rgb(0xFF0000, 128));
    expectColor(empty.pixel(1, 1), {255, 0, 0, 128});
    Bitmap b = empty.toBitmap();
    // Index 5 is pixel (1, 1) of a canvas four wide. The value reads as alpha 0x80, then full red,
    // no green and no blue.
    EXPECT_EQ(b.pixels[5], 0x80FF0000u);
}

TEST(CanvasCompositing, BlendModesBehindAndAdd) {
    Canvas c(10, 4);
    c.fill(Path::rect(0, 0, 5, 4), rgb(0x00FF00));
    c.setBlend(Blend::Behind);
    c.fill(Path::rect(0, 0, 10, 4), rgb(0xFF0000));
    expectColor(c.pixel(2, 2), {0, 255, 0, 255});  // already painted: untouched
    expectColor(c.pixel(7, 2), {255, 0, 0, 255});  // empty: filled from behind
    c.setBlend(Blend::Add);
    c.fill(Path::rect(0, 0, 10, 4), rgb(0x0000FF, 128));
    // Add keeps the green and puts 255 × 128/255 = 128 of blue on top; alpha is already at 255 and
    // stays there.
    expectColor(c.pixel(2, 2), {0, 255, 128, 255});
}

TEST(CanvasCompositing, OpacityScalesAndRestoreBringsItBack) {
    Canvas c(4, 4);
    c.save();
    c.setOpacity(0.5f);
    c.fill(Path::rect(0, 0, 2, 4), rgb(0xFFFFFF));
    c.restore();
    c.fill(Path::rect(2, 0, 2, 4), rgb(0xFFFFFF));
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(c.pixel(0, 0).a, 128, 1);
    EXPECT_EQ(c.pixel(3, 0).a, 255);
}

// ---- paints and transforms ----------------------------------------------------------------------------

TEST(CanvasPaint, LinearAndRadialGradientsRunBetweenTheirStops) {
    Canvas c(100, 10);
    c.fill(Path::rect(0, 0, 100, 10),
           Paint::linear({0, 0}, {100, 0}, {{0, rgb(0xFF0000)}, {1, rgb(0x0000FF)}}));
    EXPECT_GT(c.pixel(2, 5).r, 240);
    EXPECT_GT(c.pixel(97, 5).b, 240);
    // The centre of pixel 50 lies at 50.5 of 100, slightly past the middle, which the tolerance of
    // 4 absorbs.
    expectColor(c.pixel(50, 5), {127, 0, 128, 255}, 4);
    Canvas r(60, 60);
    r.fill(Path::rect(0, 0, 60, 60), Paint::radial({30, 30}, 30, {{0, rgb(0xFFFFFF)}, {1, rgb(0x000000)}}));
    EXPECT_GT(r.pixel(30, 30).r, 245);
    EXPECT_LT(r.pixel(59, 30).r, 10);
    // About half a radius from the centre, so white has faded to about half.
    EXPECT_NEAR(r.pixel(45, 30).r, 128, 8);
}

TEST(CanvasPaint, GradientFadeToTransparentKeepsItsColour) {
    // Blending in premultiplied form: half way to "transparent black" is the same red, half as opaque.
    Canvas c(100, 4);
    c.fill(Path::rect(0, 0, 100, 4),
           Paint::linear({0, 0}, {100, 0}, {{0, rgb(0xFF0000)}, {1, rgb(0x000000, 0)}}));
    Color mid = c.pixel(50, 2);
    // Mixing the plain colour values instead would pull red down to about 128 and show a dark
    // fringe.
    EXPECT_GT(mid.r, 250);
    EXPECT_NEAR(mid.a, 128, 4);
}

TEST(CanvasTransform, TranslateRotateScaleMoveShapesAndGradientsAlike) {
    Canvas c(60, 60);
    c.save();
    // The order matters: translating first puts the pivot at (30, 30). The rectangle from x 5 to
    // 25 then points down and covers y 35 to 55. Rotating first would turn the offset too and move
    // the pivot off the canvas, to (-30, 30).
    c.translate(30, 30);
    c.rotate(90);  // clockwise on screen: +x turns into +y
    c.fill(Path::rect(5, -2, 20, 4), rgb(0xFFFFFF));
    c.restore();
    EXPECT_EQ(c.pixel(30, 45).a, 255);
    EXPECT_EQ(c.pixel(45, 30).a, 0);
    Canvas s(60, 60);
    s.scale(2, 2);
    // Doubled, the shape covers 20 to 30, so pixel 31 is just outside. The gradient must run over
    // the same 20 to 30: pixel 20 is then near black and pixel 29 near white.
    s.fill(Path::rect(10, 10, 5, 5),
           Paint::linear({10, 0}, {15, 0}, {{0, rgb(0x000000)}, {1, rgb(0xFFFFFF)}}));
    EXPECT_EQ(s.pixel(25, 25).a, 255);
    EXPECT_EQ(s.pixel(31, 25).a, 0);
    EXPECT_LT(s.pixel(20, 25).r, 40);  // the gradient scaled with its shape
    EXPECT_GT(s.pixel(29, 25).r, 215);
}

TEST(CanvasTransform, AffineInverseUndoesTheTransform) {
    Affine m = Affine::translation(7, -3) * Affine::rotation(33) * Affine::scaling(2, 0.5f);
    Vec2 p{4, 9};
    Vec2 back = m.inverse().apply(m.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    // A scale of 0 flattens x, which no transform can undo.
    Affine degenerate = Affine::scaling(0, 1).inverse();
    EXPECT_EQ(degenerate.apply({3, 4}), (Vec2{3, 4}));  // falls back to identity
}

TEST(CanvasTransform, MirrorHelpersAreSymmetricAndOverlapWithoutAHole) {
    // A right half that crosses the axis: the mirrored pair must stay solid where the halves overlap.
    Path half = Path::rect(28, 10, 20, 20);
    Canvas c(60, 40);
    // The half covers x 28 to 48 and its mirror 12 to 32, so they overlap from 28 to 32. A plain
    // reflection turns the winding round, and +1 with -1 would cancel there to a hole under the
    // non-zero rule; the mirrored half must wind the same way as the original.
    c.fill(half.withMirrorX(30), rgb(0xFFFFFF));
    EXPECT_EQ(c.pixel(30, 20).a, 255);
    // With the axis at x = 30, pixel x, spanning x to x + 1, falls on pixel 59 - x.
    for (int x = 0; x < 30; ++x) EXPECT_EQ(c.pixel(x, 20).a, c.pixel(59 - x, 20).a) << x;
    Canvas d(60, 40);
    // The callback's drawing appears twice, once as written at x = 45 and once reflected to 30 -
    // 15 = 15.
    d.mirrored(30, [](Canvas& k) { k.fill(Path::circle(45, 20, 5), rgb(0xFF0000)); });
    EXPECT_EQ(d.pixel(45, 20).a, 255);
    EXPECT_EQ(d.pixel(15, 20).a, 255);
    // Only the right half is given; the point (50, 20) gets its partner at (10, 20), which makes
    // the outline reach pixel (20, 20).
    Path sym = Path::symmetric({{30, 5}, {50, 20}, {30, 35}}, 30);
    Canvas e(60, 40);
    e.fill(sym, rgb(0xFFFFFF));
    EXPECT_EQ(e.pixel(20, 20).a, 255);
    EXPECT_EQ(e.pixel(40, 20).a, 255);
}

// ---- clips, shadows, bad input --------------------------------------------------------------------

TEST(CanvasClip, ClipAndClipOutBoundPaintingUntilRestore) {
    Canvas c(40, 40);
    c.save();
    c.clip(Path::rect(0, 0, 20, 40));
    // Clips add up: 0 to 20 from the first, less 0 to 10 from this one, leaves only the strip from
    // 10 to 20.
    c.clipOut(Path::rect(0, 0, 10, 40));
    c.fill(Path::rect(0, 0, 40, 40), rgb(0xFFFFFF));
    c.restore();
    EXPECT_EQ(c.pixel(5, 5).a, 0);
    EXPECT_EQ(c.pixel(15, 5).a, 255);
    EXPECT_EQ(c.pixel(30, 5).a, 0);
    c.fill(Path::rect(30, 0, 10, 40), rgb(0xFFFFFF));
    EXPECT_EQ(c.pixel(35, 5).a, 255);
    c.restore();  // one too many: harmless
    // Reaches x = 5, which was clipped out above, so the extra restore must not have brought a
    // clip back.
    c.fill(Path::rect(0, 30, 40, 10), rgb(0xFFFFFF));
    EXPECT_EQ(c.pixel(5, 35).a, 255);
}

TEST(CanvasShadow, BlurredFillSpreadsButKeepsItsMass) {
    Canvas sharp(100, 100), soft(100, 100);
    sharp.fill(Path::rect(30, 30, 40, 40), rgb(0x000000));
    soft.fillBlurred(Path::rect(30, 30, 40, 40), rgb(0x000000), 6);
    // A blur moves coverage about without adding or losing any, so the sums agree to 3%, the rest
    // being rounding and the cut-off of the blur's tail.
    EXPECT_NEAR(alphaSum(soft), alphaSum(sharp), alphaSum(sharp) * 0.03);
    EXPECT_GT(soft.pixel(27, 50).a, 0);    // beyond the edge
    EXPECT_LT(soft.pixel(30, 50).a, 200);  // the edge is soft
    EXPECT_GT(soft.pixel(50, 50).a, 245);  // the middle is still dark
    // The rectangle is centred on x = 50, the border between pixels 49 and 50, so 50 - d and 49 +
    // d are mirror images.
    for (int d = 1; d < 12; ++d) EXPECT_NEAR(soft.pixel(50 - d, 50).a, soft.pixel(49 + d, 50).a, 2) << d;
    Canvas offset(80, 80);
    // The offset moves the shape to x 40 to 60, so pixel 55 is well inside and pixel 33, seven
    // away with a blur of only 2, is nearly clear.
    offset.fillBlurred(Path::rect(30, 30, 20, 20), rgb(0x000000), 2, {10, 0});
    EXPECT_GT(offset.pixel(55, 40).a, 240);
    EXPECT_LT(offset.pixel(33, 40).a, 20);
}

TEST(CanvasShadow, ShadowBehindLeavesTheArtAndDarkensAroundIt) {
    Canvas c(60, 60);
    c.fill(Path::circle(30, 30, 12), rgb(0xFFCC00));
    Color before = c.pixel(30, 30);
    c.shadowBehind(rgb(0x000000, 160), 3, {4, 4});
    expectColor(c.pixel(30, 30), before);
    // The shifted circle is centred on (34, 34) with radius 12. This pixel lies about 15 from
    // there, within reach of the blur, and more than 20 from the art's own centre, so its alpha
    // comes from the shadow alone.
    EXPECT_GT(c.pixel(44, 44).a, 0);
    EXPECT_EQ(c.pixel(16, 16).a, 0);  // the shadow falls down-right only
}

TEST(CanvasBadInput, BrokenShapesAndSizesPaintNothingAndNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Canvas c(20, 20);
    c.fill(Path::polygon({{0, 0}, {nan, 5}, {10, 10}}), rgb(0xFFFFFF));
    // A single point has no length, and butt caps add nothing to it.
    c.stroke(Path().moveTo(1, 1), 3, rgb(0xFFFFFF), LineCap::Butt);
    c.fill(Path(), rgb(0xFFFFFF));
    c.fillBlurred(Path::polygon({{0, 0}, {5, nan}, {10, 10}}), rgb(0xFFFFFF), 4);
    // Covers the whole canvas, but with a fully transparent colour.
    c.fill(Path::rect(-1e9f, -1e9f, 2e9f, 2e9f), rgb(0x000000, 0));
    const float inf = std::numeric_limits<float>::infinity();
    c.stroke(Path().moveTo(2, 2).lineTo(8, 8), inf, rgb(0xFFFFFF));
    c.fillBlurred(Path::rect(1e30f, 1e30f, 5, 5), rgb(0xFFFFFF), 1e30f, {1e30f, 0}, 1e30f);
    c.shadowBehind(rgb(0xFFFFFF), nan, {inf, 0});
    // Checked once after all the calls above, as a mark left by any of them would raise the sum.
    EXPECT_EQ(alphaSum(c), 0);
    // Far-away geometry still paints its visible part.
    c.fill(Path::polygon({{-1e30f, 0}, {10, 0}, {10, 20}, {-1e30f, 20}}), rgb(0xFFFFFF));
    EXPECT_EQ(c.pixel(5, 10).a, 255);
    EXPECT_EQ(c.pixel(15, 10).a, 0);
    // Sizes of zero and below give a canvas without pixels, on which painting still has to return
    // normally.
    Canvas none(0, -5);
    none.fill(Path::circle(0, 0, 10), rgb(0xFFFFFF));
    none.shadowBehind(rgb(0), 3, {1, 1});
    EXPECT_EQ(none.toBitmap().pixels.size(), 0u);
    // Width is capped at 8192, whatever is asked for.
    EXPECT_EQ(Canvas(100000, 3).width(), 8192);
    // Reading outside the canvas gives a transparent pixel instead of touching memory beyond the
    // buffer.
    EXPECT_EQ(c.pixel(-1, 50).a, 0);
}

// ---- painters -------------------------------------------------------------------------------------------

class PlaneLadder : public ::testing::Test {
protected:
    static constexpr int kSize = 96;
    // Paints the whole ladder once for all the tests of this class, which only read it. The clear
    // keeps a repeated run in the same process from appending a second set.
    static void SetUpTestSuite() {
        planes_.clear();
        for (int level = 1; level <= kMaxPlaneLevel; ++level) planes_.push_back(paintPlane(level, kSize));
    }
    // Level 1 is at index 0, so the level must lie between 1 and kMaxPlaneLevel.
    static const Bitmap& plane(int level) { return planes_[static_cast<size_t>(level - 1)]; }
    static std::vector<Bitmap> planes_;
};
std::vector<Bitmap> PlaneLadder::planes_;

TEST_F(PlaneLadder, EveryLevelIsTheRightSizeClearAroundAndSolidInTheMiddle) {
    for (int level = 1; level <= kMaxPlaneLevel; ++level) {
        const Bitmap& b = plane(level);
        // Asserted and not just expected, because the pixel reads below compute their indexes from
        // this size.
        ASSERT_EQ(b.width, kSize);
        ASSERT_EQ(b.height, kSize);
        EXPECT_EQ(alphaOf(b, 0, 0), 0) << level;
        EXPECT_EQ(alphaOf(b, kSize - 1, 0), 0) << level;
        EXPECT_EQ(alphaOf(b, 0, kSize - 1), 0) << level;
        EXPECT_EQ(alphaOf(b, kSize / 2, kSize / 2), 255) << level;
        // Aura, exhaust and shadow fade out inside the square: a cut-off glow would show a hard edge.
        int edge = 0;
        // Walks all four borders at once and keeps the strongest alpha. The int{} conversions give
        // the list a single type, which std::max needs.
        for (int i = 0; i < kSize; ++i) {
            edge = std::max({edge, int{alphaOf(b, i, 0)}, int{alphaOf(b, i, kSize - 1)},
                             int{alphaOf(b, 0, i)}, int{alphaOf(b, kSize - 1, i)}});
        }
        // 16 of 255 is about 6% opacity, faint enough not to show as a line.
        EXPECT_LE(edge, 16) << level;
    }
}

TEST_F(PlaneLadder, TopLevelsAreGranderThanTheFirst) {
    auto colours = [](const Bitmap& b) {
        std::set<uint32_t> s;
        for (uint32_t p : b.pixels) {
            // The mask drops alpha and keeps the top four bits of each channel, so shades that
            // differ only slightly count as one colour.
            if ((p >> 24) == 255) s.insert(p & 0xF0F0F0);  // opaque colours, coarsely binned
        }
        return s.size();
    };
    // Multiplied before dividing, so the whole-number bound is one and a half times level 1's
    // area, rounded down.
    EXPECT_GT(opaqueCount(plane(40)), opaqueCount(plane(1)) * 3 / 2);
    EXPECT_GT(colours(plane(40)), colours(plane(1)));
    // Each family, on average, covers more sky than the trainers.
    auto bandArea = [](int band) {
        int sum = 0;
        // Families are five levels each: band 0 is levels 1 to 5 and band 7 is 36 to 40. Both sums
        // have five planes, so comparing them compares the averages.
        for (int l = band * 5 + 1; l <= band * 5 + 5; ++l) sum += opaqueCount(plane(l));
        return sum;
    };
    for (int band = 1; band < 8; ++band) EXPECT_GT(bandArea(band), bandArea(0)) << band;
}

TEST_F(PlaneLadder, EachNewFamilyChangesTheSilhouette) {
    // Compares the last level of each family with the first of the next, 5 with 6 up to 35 with
    // 36. It stops before 40, which has no successor.
    for (int level = 5; level < kMaxPlaneLevel; level += 5) {
        const Bitmap& a = plane(level);
        const Bitmap& b = plane(level + 1);
        int differ = 0, either = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            bool ia = (a.pixels[i] >> 24) >= 128, ib = (b.pixels[i] >> 24) >= 128;
            // Counts pixels solid in just one of the two planes, against those solid in at least
            // one. Colour plays no part, so a mere repaint of the same shape would fail the check
            // below.
            differ += ia != ib;
            either += ia || ib;
        }
        EXPECT_GT(differ, either / 5) << "levels " << level << " and " << level + 1;
    }
}

TEST_F(PlaneLadder, NoTwoLevelsLookAlike) {
    std::set<std::vector<uint32_t>> seen;
    // The set keeps one copy of each distinct picture, so two levels with exactly the same pixels
    // would leave it short of 40.
    for (int level = 1; level <= kMaxPlaneLevel; ++level) seen.insert(plane(level).pixels);
    EXPECT_EQ(seen.size(), static_cast<size_t>(kMaxPlaneLevel));
}

TEST(Painters, OutOfRangeInputIsClampedNotFatal) {
    EXPECT_EQ(paintPlane(99, 48).pixels, paintPlane(40, 48).pixels);
    EXPECT_EQ(paintPlane(-3, 48).pixels, paintPlane(1, 48).pixels);
    // A size of 0 is raised to 1, so the caller still gets a bitmap with a pixel in it.
    Bitmap tiny = paintPlane(5, 0);
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.pixels.size(), 1u);
    EXPECT_EQ(paintPanel(-10, 50, 1000, palette::PanelCream).width, 1);
    // Level 400 is brought down to the top level, 40.
    EXPECT_EQ(paintCrate(64, 400).pixels, paintCrate(64, 40).pixels);
}

TEST(Painters, CratesChangeTintWithEachBandOnly) {
    EXPECT_EQ(paintCrate(64, 1).pixels, paintCrate(64, 5).pixels);
    for (int level = 5; level < kMaxPlaneLevel; level += 5) {
        // Compares neighbours across each band border, such as 5 and 6, where the tint has to
        // change.
        EXPECT_NE(paintCrate(64, level).pixels, paintCrate(64, level + 1).pixels) << level;
    }
}

TEST(Painters, IconsAreDistinctAndAnUnknownNameStillShowsSomething) {
    std::set<std::vector<uint32_t>> seen;
    Bitmap unknown = paintIcon("no-such-icon", 48);
    EXPECT_GT(opaqueCount(unknown), 100);
    seen.insert(unknown.pixels);
    for (std::string_view name : iconNames()) seen.insert(paintIcon(name, 48).pixels);
    EXPECT_EQ(seen.size(), iconNames().size() + 1);
    EXPECT_EQ(iconNames().size(), 20u);
}

TEST(Painters, HighlightedSlotStandsOut) {
    Bitmap plain = paintSlot(64, false), lit = paintSlot(64, true);
    ASSERT_EQ(plain.pixels.size(), lit.pixels.size());
    EXPECT_NE(plain.pixels, lit.pixels);
    EXPECT_EQ(alphaOf(plain, 32, 32), 255);
}

TEST(GameSprites, EveryRegisteredNamePaintsItsDocumentedPicture) {
    eng::SpriteRegistry reg;
    registerGameSprites(reg);
    std::vector<std::string> names{"coin",       "gem",      "key",          "slot",          "slot_hi",
                                   "background", "panel",    "button_green", "button_orange", "button_blue",
                                   "bar_bg",     "bar_fill", "white",        "crate"};
    for (int l = 1; l <= kMaxPlaneLevel; ++l) {
        names.push_back("plane_" + std::to_string(l));
        names.push_back("crate_" + std::to_string(l));
    }
    for (std::string_view icon : iconNames()) names.push_back("icon_" + std::string(icon));
    for (const std::string& n : names) {
        // Asserting ends the test at the first missing name, before the picture is fetched and
        // dereferenced.
        ASSERT_TRUE(reg.has(n)) << n;
        const Bitmap* b = reg.get(n);
        ASSERT_NE(b, nullptr) << n;
        ASSERT_GT(b->width, 0) << n;
        // Each side is widened before multiplying, so the product is formed in size_t and not in
        // int.
        ASSERT_EQ(b->pixels.size(), static_cast<size_t>(b->width) * static_cast<size_t>(b->height)) << n;
        // With a threshold of 1, any pixel that is not fully transparent counts, so faint art
        // passes but an empty picture does not.
        EXPECT_GT(opaqueCount(*b, 1), 0) << n;
    }
    struct Size {
        const char* name;
        int w, h;
    };
    for (Size s :
         {Size{"plane_1", kPlaneSpritePx, kPlaneSpritePx}, Size{"background", 720, 1280},
          Size{"icon_gift", kIconSpritePx, kIconSpritePx}, Size{"panel", 600, 400}, Size{"white", 4, 4},
          Size{"bar_fill", kBarW, kBarH}, Size{"crate_17", kCrateSpritePx, kCrateSpritePx}}) {
        const Bitmap* b = reg.get(s.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, s.w) << s.name;
        EXPECT_EQ(b->height, s.h) << s.name;
    }
    // All four bytes at 0xFF: opaque white.
    EXPECT_EQ(reg.get("white")->pixels.front(), 0xFFFFFFFFu);
    EXPECT_EQ(opaqueCount(*reg.get("background")), 720 * 1280);  // a backdrop has no holes
}

}  // namespace
}  // namespace vx::art
