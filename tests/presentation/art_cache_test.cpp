// The game's own pictures in the cache: stored compressed, and read back pixel for pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/sprite_registry.h"
#include "presentation/art/game_sprites.h"

namespace vx::art {
namespace {

namespace fs = std::filesystem;

TEST(ArtCache, TheBackgroundIsKeptInUnderAQuarterOfItsPixelsAndReadBackWhole) {
    const std::string dir =
        (fs::temp_directory_path() / ("vx_art_cache_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    eng::SpriteRegistry first;
    first.setCacheDir(dir);
    registerGameSprites(first);
    const eng::Bitmap painted = *first.get("background");
    const auto raw = static_cast<uintmax_t>(painted.width) * static_cast<uintmax_t>(painted.height) * 4;
    ASSERT_EQ(raw, uintmax_t{720} * 1280 * 4);
    const uintmax_t kept = fs::file_size(dir + "/background.sprite");
    EXPECT_LT(kept, raw / 4) << kept << " bytes kept of " << raw;

    eng::SpriteRegistry second;
    second.setCacheDir(dir);
    registerGameSprites(second);
    EXPECT_EQ(second.get("background")->pixels, painted.pixels);
    EXPECT_EQ(second.paintedCount(), 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vx::art
