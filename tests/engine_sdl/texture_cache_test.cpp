// The renderer's sprite textures: one per picture however many names and draws use it, kept within a
// budget without ever dropping what the frame draws, and gone with a set the registry lets go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/sdl_renderer.h"

namespace eng {
namespace {

constexpr Color kClear = rgb(0x204060);
constexpr size_t kTextureBytes = 32 * 32 * 4;

Bitmap solid(uint32_t argb) {
    Bitmap b;
    b.width = b.height = 32;
    b.pixels.assign(32 * 32, argb);
    return b;
}

DrawCmd sprite(const std::string& name, float x) {
    DrawCmd d;
    d.kind = DrawKind::Sprite;
    d.rect = {x, 100, 50, 50};
    d.sprite = name;
    return d;
}

DrawList draws(std::initializer_list<const char*> names) {
    DrawList l;
    float x = 0;
    for (const char* n : names) l.cmds.push_back(sprite(n, x += 60));
    return l;
}

class TextureCacheTest : public ::testing::Test {
protected:
    void open(size_t textureBudget) {
        PlatformOptions o;
        o.headless = true;
        o.textureBudget = textureBudget;
        std::string error;
        platform = createSdlPlatform(
            o, [](LogLevel, std::string_view) {}, &error);
        ASSERT_TRUE(platform) << error;
        for (int i = 0; i < 6; ++i)
            platform->sprites().add("p" + std::to_string(i), [this, i] {
                ++paints;
                return solid(0xFF000000u + static_cast<uint32_t>(i));
            });
    }
    SdlRenderer& renderer() { return static_cast<SdlRenderer&>(platform->renderer()); }
    void frame(const DrawList& ui) { renderer().drawFrame({}, ui, kClear); }

    std::unique_ptr<Platform> platform;
    int paints = 0;
};

TEST_F(TextureCacheTest, OneTexturePerPictureWhateverTheNamesAndDrawsThatUseIt) {
    open(0);
    ASSERT_TRUE(platform->sprites().alias("p0_again", "p0"));
    frame(draws({"p0", "p0_again", "p0", "p1", "p1"}));
    frame(draws({"p0_again", "p1"}));
    EXPECT_EQ(renderer().stats().spriteUploads, 2u);
    EXPECT_EQ(renderer().stats().textures, 2u);
    EXPECT_EQ(renderer().stats().textureBytes, 2 * kTextureBytes);
    // The texture is the copy kept: the painted pixels are let go.
    EXPECT_EQ(platform->sprites().residentBytes(), 0u);
    // Replacing one picture remakes its texture only.
    platform->sprites().add("p1", [] { return solid(0xFFFFFFFF); });
    frame(draws({"p0", "p1"}));
    EXPECT_EQ(renderer().stats().spriteUploads, 3u);
}

TEST_F(TextureCacheTest, TheBudgetDropsTheLeastRecentlyDrawnButNeverWhatTheFrameDraws) {
    open(3 * kTextureBytes);
    frame(draws({"p0", "p1", "p2", "p3", "p4"}));  // one frame past the budget: all of it is drawn
    EXPECT_EQ(renderer().stats().textures, 5u);
    frame(draws({"p0"}));
    frame(draws({"p5"}));  // over the budget again: the oldest go, p5 and p0 stay
    EXPECT_LE(renderer().stats().textureBytes, 3 * kTextureBytes);
    const uint64_t uploads = renderer().stats().spriteUploads;
    frame(draws({"p0", "p5"}));
    EXPECT_EQ(renderer().stats().spriteUploads, uploads);
    frame(draws({"p1"}));  // dropped: painted and uploaded again
    EXPECT_EQ(renderer().stats().spriteUploads, uploads + 1);
    EXPECT_EQ(paints, 7);
}

TEST_F(TextureCacheTest, ASetDroppedByTheRegistryTakesItsTexturesWithIt) {
    open(0);
    SpriteRegistry& s = platform->sprites();
    for (int level = 1; level <= 3; ++level)
        s.add(
            "stand_" + std::to_string(level), [] { return solid(0xFF808080u); }, false,
            SpriteSet{"stand", level});
    s.limitSets("stand", 2);
    frame(draws({"stand_1"}));
    frame(draws({"stand_2"}));
    EXPECT_EQ(renderer().stats().textures, 2u);
    frame(draws({"stand_3"}));
    frame(draws({"stand_3"}));
    EXPECT_EQ(renderer().stats().textures, 2u);
    EXPECT_EQ(s.setsInUse("stand"), (std::vector<int>{3, 2}));
}

}  // namespace
}  // namespace eng
