/*
 * Checks how an orthographic camera turns world units into canvas pixels, and how a layer of world
 * draw commands is sorted and sent through such a camera. The camera tests expect one scale for
 * both axes, screen height over world height, with y running up in the world and down on the
 * screen. The layer tests add commands with a depth, emit them into a draw list and compare what
 * arrives there.
 */
#include "engine/render/world_camera.h"

#include <gtest/gtest.h>

namespace {

// The battle's own framing: 34 world units tall, centred on y -3, on the 720 x 1280 canvas.
eng::OrthoCamera battleCamera() { return eng::OrthoCamera{0, -3.f, 34.f}; }

TEST(OrthoCamera, MapsTheWorldRectangleOntoTheScreen) {
    struct Case {
        float wx, wy, sx, sy;
    } cases[] = {
        {0, -3, 360, 640},                       // the centre
        {-9.6f, 14, 360 - 9.6f * 1280 / 34, 0},  // top edge (y up in the world, down on the screen)
        {0, -20, 360, 1280},                     // bottom edge
        {4.25f, -3, 360 + 160, 640},             // a quarter of the height is 320 px; an eighth is 160
    };
    const eng::OrthoCamera cam = battleCamera();
    for (const Case& c : cases) {
        float sx, sy;
        cam.toScreen(c.wx, c.wy, sx, sy);
        EXPECT_NEAR(sx, c.sx, 1e-3) << c.wx << "," << c.wy;
        EXPECT_NEAR(sy, c.sy, 1e-3) << c.wx << "," << c.wy;
    }
    EXPECT_NEAR(cam.worldWidth(), 34.f * 720 / 1280, 1e-4);
}

TEST(OrthoCamera, ViewportOffsetMovesEveryPointByAShareOfTheScreen) {
    eng::OrthoCamera cam = battleCamera();
    float x0, y0;
    cam.toScreen(2, 5, x0, y0);
    cam.viewportX = 0.013f;
    cam.viewportY = -0.01f;
    float x1, y1;
    cam.toScreen(2, 5, x1, y1);
    EXPECT_NEAR(x1 - x0, 0.013f * 720, 1e-3);
    EXPECT_NEAR(y1 - y0, 0.01f * 1280, 1e-3);  // viewport y runs up, the canvas down
    // A box keeps its size under the offset.
    const eng::RectF a = cam.boxToScreen(2, 5, 1, 2);
    // boxToScreen takes a centre and a size: one world unit of width becomes 1280 / 34, about
    // 37.65 pixels, and the middle of the box must fall on the point toScreen gave.
    EXPECT_NEAR(a.w, 1280.f / 34, 1e-3);
    EXPECT_NEAR(a.h, 2 * 1280.f / 34, 1e-3);
    EXPECT_NEAR(a.x + a.w / 2, x1, 1e-3);
    EXPECT_NEAR(a.y + a.h / 2, y1, 1e-3);
}

TEST(OrthoCamera, ScreenRectangleElsewhereOnTheCanvas) {
    eng::OrthoCamera cam{10, 10, 20};
    cam.screen = {100, 200, 200, 400};
    float sx, sy;
    // The scale is 400 / 20 = 20 pixels per unit, so (15, 20) lies 100 right of and 200 above the
    // screen centre (200, 400).
    cam.toScreen(10, 10, sx, sy);
    EXPECT_FLOAT_EQ(sx, 200);
    EXPECT_FLOAT_EQ(sy, 400);
    cam.toScreen(15, 20, sx, sy);
    EXPECT_FLOAT_EQ(sx, 300);
    EXPECT_FLOAT_EQ(sy, 200);
}

eng::DrawCmd named(const char* s, float x = 0, float y = 0) {
    eng::DrawCmd c;
    c.kind = eng::DrawKind::Sprite;
    c.sprite = s;
    c.rect = {x, y, 1, 1};
    return c;
}

TEST(WorldLayer, DrawsInZOrderAndKeepsTheOrderOfEqualDepths) {
    eng::WorldLayer layer;
    layer.add(30, named("craft"));
    layer.add(-100, named("bg"));
    layer.add(20, named("virus_a"));
    layer.add(10, named("shot"));
    // Three commands share depth 20 and are split by one at depth 10, so a sort that is not stable
    // could shuffle them.
    layer.add(20, named("virus_b"));
    layer.add(20, named("virus_c"));
    eng::DrawList out;
    layer.emit(battleCamera(), out);
    std::vector<std::string> got;
    for (const auto& c : out.cmds) got.push_back(c.sprite);
    EXPECT_EQ(got, (std::vector<std::string>{"bg", "shot", "virus_a", "virus_b", "virus_c", "craft"}));
}

TEST(WorldLayer, MapsRectsAndFontSizesThroughTheCamera) {
    eng::WorldLayer layer;
    eng::DrawCmd t;
    t.kind = eng::DrawKind::Text;
    t.text = "12";
    t.rect = {0, -3, 2, 1};
    t.fontSize = 0.5f;
    t.rotation = 33;
    layer.add(0, t);
    eng::DrawList out;
    layer.emit(battleCamera(), out);
    ASSERT_EQ(out.cmds.size(), 1u);
    // The rect is given by its centre but comes out by its top-left corner, hence the half width
    // (k) and half height (k / 2) taken off below. Rotation is not scaled.
    const float k = 1280.f / 34;
    EXPECT_NEAR(out.cmds[0].rect.x, 360 - k, 1e-3);
    EXPECT_NEAR(out.cmds[0].rect.y, 640 - k / 2, 1e-3);
    EXPECT_NEAR(out.cmds[0].fontSize, 0.5f * k, 1e-3);
    EXPECT_FLOAT_EQ(out.cmds[0].rotation, 33);
}

}  // namespace
