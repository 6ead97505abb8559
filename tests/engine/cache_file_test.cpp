// The cache's files: where the disk is short of room nothing is written, and a write that fails leaves
// nothing behind.
#include "engine/store/cache_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <vector>

#include "support/small_disk.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using vx::testing::SmallDisk;

std::vector<uint8_t> noise(size_t n) {
    std::mt19937 rng(7);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    return names;
}

TEST(CacheFile, ADiskShortOfRoomGetsNothingAndItsSpaceIsLeftToTheSave) {
    SmallDisk disk(3 << 20);
    if (!disk.available()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const uint64_t before = disk.freeBytes();
    const auto data = noise(100 << 10);
    EXPECT_EQ(writeCacheFile(disk.dir() + "/cache/a.sprite", "VXS2", {data}), CacheWrite::NoRoom);
    EXPECT_EQ(filesIn(disk.dir()), std::vector<std::string>{});
    EXPECT_EQ(disk.freeBytes(), before);
    // The same write with the margin at nothing shows the disk could have taken it.
    EXPECT_EQ(writeCacheFile(disk.dir() + "/cache/a.sprite", "VXS2", {data}, CachePacking::Compressed, 0),
              CacheWrite::Written);
}

TEST(CacheFile, AWriteCutShortByTheSystemLeavesNoPartFile) {
    const std::string dir =
        (fs::temp_directory_path() / ("vx_cache_file_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The system refuses files past 64 kB to this process for the length of the write.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64 << 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const CacheWrite result =
        writeCacheFile(dir + "/music.sound", "VXA2", {noise(1 << 20)}, CachePacking::Stored, 0);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(result, CacheWrite::Failed);
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{});
    fs::remove_all(dir);
}

TEST(CacheFile, AFileThatCannotTakeItsPlaceLeavesNoPartFile) {
    const std::string dir =
        (fs::temp_directory_path() / ("vx_cache_place_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir + "/coin.sprite/in_the_way");
    EXPECT_EQ(writeCacheFile(dir + "/coin.sprite", "VXS2", {noise(1000)}, CachePacking::Compressed, 0),
              CacheWrite::Failed);
    EXPECT_FALSE(fs::exists(dir + "/coin.sprite.part"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace eng
