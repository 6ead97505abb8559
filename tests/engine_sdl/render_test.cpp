// Headless frames through the real renderer, read back from the PNG a screenshot writes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/sdl_renderer.h"

namespace eng {
namespace {

// The three channels differ, so a mix-up of red, green and blue would show in the background as
// well.
constexpr Color kClear = rgb(0x204060);

// Makes a bitmap of one colour, given as 0xAARRGGBB: 0xFFFFFFFF is opaque white and 0xFF0000FF
// opaque blue.
Bitmap solid(int w, int h, uint32_t argb) {
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<size_t>(w * h), argb);
    return b;
}

struct Px {
    int r = 0, g = 0, b = 0;
    // Compares channel by channel with a little slack, as scaling and blending may round a value
    // up or down by a step.
    bool near(Color c, int tol = 3) const {
        return std::abs(r - c.r) <= tol && std::abs(g - c.g) <= tol && std::abs(b - c.b) <= tol;
    }
};

std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// A screenshot loaded back, read in canvas units through the letterbox it was drawn with.
struct Shot {
    // Owns the loaded image and frees it through SDL. It stays null when loading failed, so pixels
    // may be read only after a frame that loaded.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    Letterbox lb;
    // Takes window pixels, which must lie inside the image. Rows are found through pitch, in
    // bytes, because SDL may pad them beyond four bytes per pixel. The shifts fit ARGB8888, the
    // format frame() converts to.
    Px pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        return Px{static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                  static_cast<int>(v & 255)};
    }
    // Takes canvas units and truncates to the pixel that holds the point: (200, 150) lands on 125
    // and 150 * 0.625 + 50 = 143.75, so pixel (125, 143).
    Px at(float cx, float cy) const {
        float px, py;
        lb.toPixels(cx, cy, px, py);
        return pixel(static_cast<int>(px), static_cast<int>(py));
    }
    // Pixels within a canvas rect that differ from `bg`.
    int countOff(RectF r, Color bg) const {
        // The rect's corners become pixels and the far edges are left out, so rects that share an
        // edge do not count a pixel twice. The slack of 8 keeps small rounding differences from
        // counting as drawn.
        float x0, y0, x1, y1;
        lb.toPixels(r.x, r.y, x0, y0);
        lb.toPixels(r.x + r.w, r.y + r.h, x1, y1);
        int n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                n += pixel(x, y).near(bg, 8) ? 0 : 1;
        }
        return n;
    }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { open(""); }

    // Replaces the platform, so a test can start again with another font folder. The old one is
    // closed before the logs are cleared, so nothing it says while closing is counted against the
    // new one.
    void open(const std::string& fontDir) {
        platform.reset();
        logs.clear();
        PlatformOptions o;
        o.headless = true;
        o.windowWidth = 450;  // canvas scale 0.625, with 50-pixel bars above and below
        o.windowHeight = 900;
        o.fontDir = fontDir;
        std::string error;
        platform = createSdlPlatform(
            o, [this](LogLevel, std::string_view m) { logs.emplace_back(m); }, &error);
        ASSERT_TRUE(platform) << error;
        // Tinting white gives the tint itself, so tests can compare against the tint colour.
        // Sprites are registered with the platform, so this is done again for each one opened.
        platform->sprites().add("white", [] { return solid(8, 8, 0xFFFFFFFF); });
    }

    // The static_cast checks nothing; it relies on createSdlPlatform having made an SdlRenderer,
    // whose stats the base interface is not used for here.
    SdlRenderer& renderer() { return static_cast<SdlRenderer&>(platform->renderer()); }

    // Draws one frame, saves it and loads it back, so the checks see what was really written. The
    // folder carries the test's name, which keeps tests running side by side from overwriting each
    // other's image; a second frame in the same test replaces the first.
    Shot frame(const DrawList& ui, const DrawList& world = {}) {
        platform->renderer().drawFrame(world, ui, kClear);
        const std::string path =
            (std::filesystem::path(::testing::TempDir()) / "vx_render" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name() / "shot.png")
                .string();
        std::string error;
        Shot s;
        s.lb = platform->renderer().letterbox();
        EXPECT_TRUE(platform->renderer().screenshot(path, &error)) << error;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        if (loaded) {
            // The loader picks a format to suit the file, so the image is converted to the one
            // layout pixel() can read. The conversion returns a new surface, and the loaded one is
            // freed separately.
            s.surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
            SDL_FreeSurface(loaded);
        }
        return s;
    }

    static DrawCmd rect(RectF r, Color c, float radius = 0) {
        DrawCmd d;
        d.kind = DrawKind::Rect;
        d.rect = r;
        d.color = c;
        d.radius = radius;
        return d;
    }
    static DrawCmd sprite(RectF r, Color tint, std::string name = "white") {
        DrawCmd d;
        d.kind = DrawKind::Sprite;
        d.rect = r;
        d.color = tint;
        d.sprite = std::move(name);
        return d;
    }
    static DrawCmd text(RectF r, std::string s, HAlign h = HAlign::Center) {
        DrawCmd d;
        d.kind = DrawKind::Text;
        d.rect = r;
        d.text = std::move(s);
        d.fontSize = 48;
        d.hAlign = h;
        return d;
    }

    std::unique_ptr<Platform> platform;
    std::vector<std::string> logs;
};

// The GLs that rasterise on the processor, by the names they give, are told from those of a graphics chip.
TEST(ProcessorGl, SoftwareRasterisersAreToldFromGraphicsChips) {
    struct Case {
        const char* name;
        bool processor;
    };
    for (const Case c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Mesa DRI Intel(R) Software Rasterizer", true}, Case{"Google SwiftShader", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, Case{"Adreno (TM) 640", false},
          Case{"", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isProcessorGl(c.name), c.processor);
    }
}

TEST_F(RenderTest, RectLandsInTheCanvasWithDarkBarsAround) {
    DrawList ui;
    ui.cmds.push_back(rect({100, 100, 200, 100}, rgb(0xDC1E1E)));
    // Reaching past the canvas must not paint over the bars.
    ui.cmds.push_back(rect({-50, 1200, 820, 200}, rgb(0x10E010)));
    const Shot s = frame(ui);
    ASSERT_TRUE(s.surface);
    ASSERT_EQ(s.surface->w, 450);
    ASSERT_EQ(s.surface->h, 900);
    EXPECT_TRUE(s.at(200, 150).near(rgb(0xDC1E1E))) << s.at(200, 150);
    EXPECT_TRUE(s.at(2, 2).near(kClear)) << s.at(2, 2);
    EXPECT_TRUE(s.at(360, 1250).near(rgb(0x10E010))) << s.at(360, 1250);
    // The bars are the clear colour at a quarter strength, here (8, 16, 24). The canvas covers
    // rows 50 to 849, so all four sample points fall in a bar.
    const Color bar{kClear.r / 4, kClear.g / 4, kClear.b / 4, 255};
    for (auto [x, y] : {std::pair{5, 5}, {440, 40}, {225, 860}, {10, 895}})
        EXPECT_TRUE(s.pixel(x, y).near(bar, 1)) << x << "," << y << " " << s.pixel(x, y);
}

TEST_F(RenderTest, LaterCommandsCoverEarlierOnesAndUiCoversWorld) {
    DrawList world, ui;
    // The three rects share a left edge and get narrower, so each leaves a strip of the one below:
    // green up to x 200, red up to 300, blue up to 500.
    world.cmds.push_back(rect({100, 100, 400, 400}, rgb(0x0000FF)));
    ui.cmds.push_back(rect({100, 100, 200, 400}, rgb(0xFF0000)));
    ui.cmds.push_back(rect({100, 100, 100, 400}, rgb(0x00FF00)));
    const Shot s = frame(ui, world);
    EXPECT_TRUE(s.at(150, 300).near(rgb(0x00FF00))) << s.at(150, 300);
    EXPECT_TRUE(s.at(250, 300).near(rgb(0xFF0000))) << s.at(250, 300);
    EXPECT_TRUE(s.at(400, 300).near(rgb(0x0000FF))) << s.at(400, 300);
}

TEST_F(RenderTest, RoundedCornersAreCutAndSoftened) {
    const Color fill = rgb(0xF0F0F0);
    DrawList ui;
    ui.cmds.push_back(rect({100, 300, 400, 300}, fill, 80));
    ui.cmds.push_back(rect({100, 700, 401, 301}, rgb(0xFFFFFF, 100), 40));  // see-through, odd size
    const Shot s = frame(ui);
    // Where the slices meet nothing is drawn twice or left out: the see-through panel is one shade.
    const Px glass = s.at(300, 850);
    // A step of 1.6 canvas units is one window pixel, so the loop looks at each pixel on the line.
    // If two slices overlapped, the see-through white would be blended twice and come out
    // brighter; a gap would come out darker.
    for (float y = 704; y < 997; y += 1.6f) ASSERT_EQ(s.at(300, y).r, glass.r) << y;
    for (float x = 104; x < 497; x += 1.6f) ASSERT_EQ(s.at(x, 850).r, glass.r) << x;
    for (float x = 144; x < 457; x += 1.6f) ASSERT_EQ(s.at(x, 703).r, glass.r) << x;
    // The corner's circle has its centre at (180, 380) and radius 80. This point is 78 away on
    // both axes, about 110 in all, so it lies outside.
    EXPECT_TRUE(s.at(102, 302).near(kClear)) << s.at(102, 302);  // the corner is cut
    EXPECT_TRUE(s.at(300, 302).near(fill)) << s.at(300, 302);    // the edge between corners is not
    EXPECT_TRUE(s.at(102, 450).near(fill)) << s.at(102, 450);
    // The slices meet without a seam, along and across.
    for (float y = 304; y < 597; y += 1.6f) ASSERT_TRUE(s.at(300, y).near(fill)) << y << " " << s.at(300, y);
    for (float x = 104; x < 497; x += 1.6f) ASSERT_TRUE(s.at(x, 450).near(fill)) << x << " " << s.at(x, 450);
    // Along the corner's diagonal the edge passes through in-between shades, not a hard step.
    int soft = 0;
    // The diagonal crosses the arc where (80 - t) * 1.414 = 80, at t of about 23, well inside the
    // loop. Steps are smaller than a pixel, so the same pixel may be counted more than once; one
    // soft shade is enough.
    for (float t = 0; t < 60; t += 0.5f) {
        const Px p = s.at(100 + t, 300 + t);
        if (!p.near(kClear, 6) && !p.near(fill, 6)) ++soft;
    }
    EXPECT_GE(soft, 1);
}

TEST_F(RenderTest, SpritesAreTintedFadedAndRotatedAboutTheirCentre) {
    DrawList ui;
    ui.cmds.push_back(sprite({100, 100, 100, 100}, rgb(0x28C85A)));
    ui.cmds.push_back(sprite({300, 100, 100, 100}, rgb(0xFFFFFF, 128)));
    // Centred on (360, 640). Turned by 90 degrees it covers x 340 to 380 and y 440 to 840, so
    // (360, 480) is now inside and (520, 640), once inside, is bare.
    DrawCmd bar = sprite({160, 620, 400, 40}, rgb(0xC83232));
    bar.rotation = 90;  // now standing upright through the same centre
    ui.cmds.push_back(bar);
    const Shot s = frame(ui);
    EXPECT_TRUE(s.at(150, 150).near(rgb(0x28C85A))) << s.at(150, 150);
    // Alpha 128 is about half, so white over the clear colour gives the average of both: (143,
    // 159, 175).
    const Color half{static_cast<uint8_t>((255 + kClear.r) / 2), static_cast<uint8_t>((255 + kClear.g) / 2),
                     static_cast<uint8_t>((255 + kClear.b) / 2), 255};
    EXPECT_TRUE(s.at(350, 150).near(half, 4)) << s.at(350, 150);
    EXPECT_TRUE(s.at(360, 480).near(rgb(0xC83232))) << s.at(360, 480);
    EXPECT_TRUE(s.at(520, 640).near(kClear)) << s.at(520, 640);
}

TEST_F(RenderTest, FillCropsTheSprite) {
    struct Case {
        FillMethod method;
        float amount;
        // The second number runs downwards. The samples fix where each fill begins: horizontal at
        // the left, vertical at the bottom, and radial at the top, going clockwise, so 0.25 fills
        // the upper right quarter and 0.75 leaves only the upper left one.
        std::vector<std::tuple<float, float, bool>> samples;  // where in the rect (0..1), drawn or not
    };
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, 0.5f, {{0.25f, 0.5f, true}, {0.75f, 0.5f, false}}},
        {FillMethod::Vertical, 0.25f, {{0.5f, 0.9f, true}, {0.5f, 0.6f, false}, {0.5f, 0.1f, false}}},
        {FillMethod::Radial,
         0.25f,
         {{0.75f, 0.25f, true}, {0.25f, 0.25f, false}, {0.75f, 0.75f, false}, {0.25f, 0.75f, false}}},
        {FillMethod::Radial, 0.5f, {{0.75f, 0.2f, true}, {0.75f, 0.8f, true}, {0.25f, 0.5f, false}}},
        {FillMethod::Radial,
         0.75f,
         {{0.75f, 0.25f, true}, {0.75f, 0.75f, true}, {0.25f, 0.75f, true}, {0.25f, 0.25f, false}}},
        {FillMethod::Radial, 0.f, {{0.75f, 0.25f, false}, {0.25f, 0.75f, false}}},
    };
    const RectF r{160, 440, 400, 400};
    const Color tint = rgb(0xE0A020);
    for (const Case& c : cases) {
        DrawCmd d = sprite(r, tint);
        d.fillMethod = c.method;
        d.fillAmount = c.amount;
        DrawList ui;
        ui.cmds.push_back(d);
        const Shot s = frame(ui);
        for (auto [u, v, drawn] : c.samples) {
            const Px p = s.at(r.x + u * r.w, r.y + v * r.h);
            EXPECT_EQ(p.near(tint), drawn) << "method " << static_cast<int>(c.method) << " amount "
                                           << c.amount << " at " << u << "," << v << " " << p;
            // Not matching the tint is not enough: a cropped part must show the untouched
            // background, not a faded sprite.
            if (!drawn) {
                EXPECT_TRUE(p.near(kClear)) << p;
            }
        }
    }
}

TEST_F(RenderTest, ClipRectHidesWhatFallsOutside) {
    DrawCmd d = rect({100, 100, 400, 200}, rgb(0xFFFFFF));
    d.clipped = true;
    // The rect spans x 100 to 500 but the clip ends at 300, so the sample at 400 is inside the
    // rect and still hidden.
    d.clip = {100, 100, 200, 200};
    DrawCmd gone = rect({100, 400, 100, 100}, rgb(0xFFFFFF));
    gone.clipped = true;
    gone.clip = {600, 600, 10, 10};  // no overlap at all
    DrawList ui;
    ui.cmds = {d, gone};
    const Shot s = frame(ui);
    EXPECT_TRUE(s.at(150, 200).near(rgb(0xFFFFFF)));
    EXPECT_TRUE(s.at(400, 200).near(kClear)) << s.at(400, 200);
    EXPECT_TRUE(s.at(150, 450).near(kClear)) << s.at(150, 450);
}

TEST_F(RenderTest, TextIsDrawnWhereItsAlignmentPutsIt) {
    DrawList ui;
    ui.cmds.push_back(text({60, 100, 600, 80}, "Vantorix 123"));
    ui.cmds.push_back(text({60, 300, 600, 80}, "Left", HAlign::Left));
    ui.cmds.push_back(text({60, 500, 600, 80}, "Right", HAlign::Right));
    // Each \xC3\xA9 pair is one accented letter. The t may follow directly because it is no hex
    // digit; a letter from a to f would be read as part of the escape.
    DrawCmd outlined = text({60, 700, 600, 80}, "Edge \xC3\xA9t\xC3\xA9");  // UTF-8
    outlined.color = rgb(0xFFFFFF);
    outlined.outline = rgb(0xFF0000);
    ui.cmds.push_back(outlined);
    const Shot s = frame(ui);
    EXPECT_GT(s.countOff({60, 100, 600, 80}, kClear), 200);
    EXPECT_GT(s.countOff({60, 300, 200, 80}, kClear), 100);
    // The far side of the rect must be bare for both alignments; centred text of this width would
    // not prove which side was used.
    EXPECT_EQ(s.countOff({460, 300, 200, 80}, kClear), 0);
    EXPECT_EQ(s.countOff({60, 500, 200, 80}, kClear), 0);
    EXPECT_GT(s.countOff({460, 500, 200, 80}, kClear), 100);
    int red = 0;
    float x0, y0, x1, y1;
    s.lb.toPixels(60, 700, x0, y0);
    s.lb.toPixels(660, 780, x1, y1);
    // countOff finds whatever differs from the background, fill included, so the outline is
    // counted by its own colour. The wide slack of 30 takes in edge pixels that are slightly
    // blended.
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
            red += s.pixel(x, y).near(rgb(0xFF0000), 30);
    }
    EXPECT_GT(red, 50);
    // The message after the check is built only when it fails, and then there is a first line to
    // show.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(RenderTest, LongTextWrapsBetweenWordsInsideItsRect) {
    DrawList ui;
    DrawCmd d = text({200, 400, 320, 400}, "one two three four five six");
    d.vAlign = VAlign::Top;
    ui.cmds.push_back(d);
    const Shot s = frame(ui);
    // On one line it would be twice as wide as the rect.
    EXPECT_EQ(s.countOff({0, 400, 190, 400}, kClear), 0);
    // The rect spans x 200 to 520, so these strips leave 10 units of room on each side. Ink in
    // both bands below, 400 to 450 and 460 to 510, shows that there is more than one line.
    EXPECT_EQ(s.countOff({530, 400, 190, 400}, kClear), 0);
    EXPECT_GT(s.countOff({200, 400, 320, 50}, kClear), 50);
    EXPECT_GT(s.countOff({200, 460, 320, 50}, kClear), 50);
}

TEST_F(RenderTest, StaticLabelsAndSpritesAreBuiltOnce) {
    DrawList ui;
    ui.cmds.push_back(text({60, 100, 600, 80}, "Score"));
    ui.cmds.push_back(sprite({100, 300, 100, 100}, rgb(0xFFFFFF)));
    renderer().drawFrame({}, ui, kClear);
    // Colour is not part of what makes a text new, so only a change of the string may cost another
    // render. The sprite's upload must also serve every frame here.
    ui.cmds[0].color = rgb(0xFFD040);  // recoloured, same glyphs
    renderer().drawFrame({}, ui, kClear);
    EXPECT_EQ(renderer().stats().textRenders, 1u);
    EXPECT_EQ(renderer().stats().spriteUploads, 1u);
    ui.cmds[0].text = "Score 1";
    renderer().drawFrame({}, ui, kClear);
    EXPECT_EQ(renderer().stats().textRenders, 2u);
}

TEST_F(RenderTest, ReplacedSpriteIsUploadedAgain) {
    DrawList ui;
    ui.cmds.push_back(sprite({100, 300, 100, 100}, rgb(0xFFFFFF)));
    EXPECT_TRUE(frame(ui).at(150, 350).near(rgb(0xFFFFFF)));
    // Adding under a name already in use replaces the sprite, and the texture made from the old
    // bitmap must not be used again. Two uploads for two frames, one per bitmap.
    platform->sprites().add("white", [] { return solid(4, 4, 0xFF0000FF); });
    EXPECT_TRUE(frame(ui).at(150, 350).near(rgb(0x0000FF)));
    EXPECT_EQ(renderer().stats().spriteUploads, 2u);
}

TEST_F(RenderTest, BadSpritesDrawNothingAndAreReportedOnce) {
    platform->sprites().add("empty", [] { return Bitmap{}; });
    platform->sprites().add("short", [] {
        Bitmap b = solid(4, 4, 0xFFFFFFFF);
        // A 4 x 4 bitmap needs 16 pixels, so one with 3 must be refused before its memory is read
        // as a full image.
        b.pixels.resize(3);
        return b;
    });
    DrawList ui;
    ui.cmds.push_back(sprite({100, 100, 100, 100}, rgb(0xFFFFFF), "nosuch"));
    ui.cmds.push_back(sprite({300, 100, 100, 100}, rgb(0xFFFFFF), "empty"));
    ui.cmds.push_back(sprite({500, 100, 100, 100}, rgb(0xFFFFFF), "short"));
    // Drawn twice on purpose: three bad sprites over two frames must give three lines, not six.
    frame(ui);
    const Shot s = frame(ui);
    for (float x : {150.f, 350.f, 550.f}) EXPECT_TRUE(s.at(x, 150).near(kClear)) << x;
    EXPECT_EQ(logs.size(), 3u);
}

TEST_F(RenderTest, MissingFontsSkipTextAndSayItOnce) {
    open("/nonexistent/fonts");
    DrawList ui;
    ui.cmds.push_back(text({60, 100, 600, 80}, "Hello"));
    // The rect comes after the text, so its colour shows that the rest of the list is still drawn
    // when text is skipped.
    ui.cmds.push_back(rect({100, 300, 100, 100}, rgb(0xFF0000)));
    frame(ui);
    const Shot s = frame(ui);
    EXPECT_EQ(s.countOff({60, 100, 600, 80}, kClear), 0);
    EXPECT_TRUE(s.at(150, 350).near(rgb(0xFF0000)));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("DejaVuSans.ttf"), std::string::npos) << logs[0];
}

TEST_F(RenderTest, ScreenshotNeedsAFrameAndAPath) {
    std::string error;
    // No frame has been drawn yet, so there is nothing to save, and the reason must be given in
    // error.
    EXPECT_FALSE(platform->renderer().screenshot(::testing::TempDir() + "/vx_none.png", &error));
    EXPECT_FALSE(error.empty());
    platform->renderer().drawFrame({}, {}, kClear);
    // Cleared so that the first failure's message cannot satisfy the second check. A frame exists
    // by now, which leaves the empty path as the cause.
    error.clear();
    EXPECT_FALSE(platform->renderer().screenshot("", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace eng
