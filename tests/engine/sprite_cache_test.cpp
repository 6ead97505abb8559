#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/sprite_registry.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Neighbouring pixels differ in all four bytes, so a channel lost on the way through the file
// shows in the comparison.
Bitmap checker(int side) {
    Bitmap b;
    b.width = b.height = side;
    for (int i = 0; i < side * side; ++i) b.pixels.push_back(i % 2 ? 0xFF102030u : 0x80FFFFFFu);
    return b;
}

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string dir =
        (fs::temp_directory_path() / ("vx_sprite_cache_" + std::to_string(::getpid()))).string();
};

TEST_F(SpriteCacheTest, ASecondStartReadsWhatTheFirstPainted) {
    int paints = 0;
    auto painter = [&] {
        ++paints;
        return checker(16);
    };
    SpriteRegistry first;
    first.setCacheDir(dir);
    first.add("plane_1", painter);
    const Bitmap painted = *first.get("plane_1");
    SpriteRegistry second;
    second.setCacheDir(dir);
    second.add("plane_1", painter);
    const Bitmap* read = second.get("plane_1");
    ASSERT_NE(read, nullptr);
    // Both registries share one painter, so a second painting would make this 2.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(second.cachedCount(), 1);
    EXPECT_EQ(read->width, painted.width);
    EXPECT_EQ(read->pixels, painted.pixels);
}

TEST_F(SpriteCacheTest, PicturesKeptOffTheDiskArePaintedEachStartAndLeaveNoFile) {
    int paints = 0;
    auto painter = [&] {
        ++paints;
        return checker(16);
    };
    for (int start = 0; start < 2; ++start) {
        SpriteRegistry r;
        r.setCacheDir(dir);
        r.add("stand_1_0", painter, false);
        r.add("plane_1", painter);
        ASSERT_NE(r.get("stand_1_0"), nullptr);
        ASSERT_NE(r.get("plane_1"), nullptr);
    }
    EXPECT_EQ(paints, 3);  // the kept plane once, the other on both starts
    EXPECT_FALSE(fs::exists(dir + "/stand_1_0.sprite"));
    EXPECT_TRUE(fs::exists(dir + "/plane_1.sprite"));
}

TEST_F(SpriteCacheTest, ADamagedCacheFileIsPaintedAfresh) {
    SpriteRegistry first;
    first.setCacheDir(dir);
    first.add("coin", [] { return checker(8); });
    first.get("coin");
    // Cuts whatever files are there, so the test need not know how the registry names them.
    for (auto& e : fs::directory_iterator(dir)) fs::resize_file(e.path(), 20);  // cut short, as by a crash
    int paints = 0;
    SpriteRegistry second;
    second.setCacheDir(dir);
    second.add("coin", [&] {
        ++paints;
        return checker(8);
    });
    EXPECT_EQ(second.get("coin")->pixels, checker(8).pixels);
    EXPECT_EQ(paints, 1);
}

// Whatever became of the file (a crash, a bad sector, another program), reading it never fails the
// start: the picture is painted again and its file mended.
TEST_F(SpriteCacheTest, ACacheFileDamagedAnyWayIsPaintedAfreshAndRewritten) {
    struct Damage {
        const char* name;
        void (*apply)(std::string& bytes);
    };
    const Damage damages[] = {
        {"emptied", [](std::string& b) { b.clear(); }},
        {"cut inside the stream", [](std::string& b) { b.resize(b.size() / 2); }},
        {"cut by its last byte", [](std::string& b) { b.pop_back(); }},
        {"a byte flipped in the stream", [](std::string& b) { b[b.size() / 2] ^= 0x5A; }},
        {"a byte more at the end", [](std::string& b) { b += 'x'; }},
        {"compressed garbage after the mark",
         [](std::string& b) { b = b.substr(0, 4) + std::string(64, '\x9c'); }},
        {"the old raw layout", [](std::string& b) { b = "VXS1" + std::string(8 + 64 * 64 * 4, '\0'); }},
    };
    const std::string file = dir + "/coin.sprite";
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        fs::remove_all(dir);
        {
            SpriteRegistry first;
            first.setCacheDir(dir);
            first.add("coin", [] { return checker(64); });
            first.get("coin");
        }
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        in.close();
        ASSERT_GT(bytes.size(), 8u);
        d.apply(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        for (int start = 0; start < 2; ++start) {
            SpriteRegistry r;
            r.setCacheDir(dir);
            r.add("coin", [] { return checker(64); });
            EXPECT_EQ(r.get("coin")->pixels, checker(64).pixels);
            EXPECT_EQ(r.paintedCount(), start == 0 ? 1 : 0) << "start " << start;
        }
    }
}

TEST_F(SpriteCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheSaving) {
    // A plain file takes the folder's name, so no folder can be made beneath it.
    std::ofstream(dir) << "a file where the folder should be";
    SpriteRegistry r;
    r.setCacheDir(dir + "/inside");
    r.add("gem", [] { return checker(4); });
    EXPECT_EQ(r.get("gem")->width, 4);
    EXPECT_EQ(r.paintedCount(), 1);
}

}  // namespace
}  // namespace eng
