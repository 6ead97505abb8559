// Where the game keeps its painted pictures and made sounds: never in the save folder, never on a disk
// the save needs, and nowhere at all for a run given its own save folder without a cache folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cache_dir.h"
#include "support/small_disk.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(CacheFolder, TheRulesOfWhereTheCacheLives) {
    struct Case {
        const char* name;
        std::string flag;
        bool saveDirGiven;
        const char* xdg;
        const char* home;
        std::string root;
    };
    const Case cases[] = {
        {"the flag wins over everything", "/c", true, "/x", "/h", "/c"},
        {"the flag without a save folder", "/c", false, nullptr, "/h", "/c"},
        {"a save folder given: no cache", "", true, "/x", "/h", ""},
        {"the platform's cache folder", "", false, "/x", "/h", "/x/Vantorix"},
        {"no cache folder set: the home's", "", false, nullptr, "/h", "/h/.cache/Vantorix"},
        {"an empty cache folder setting counts as none", "", false, "", "/h", "/h/.cache/Vantorix"},
        {"a relative cache folder setting is ignored", "", false, "cache", "/h", "/h/.cache/Vantorix"},
        {"no home either: no cache", "", false, nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cacheRootDir(c.flag, c.saveDirGiven, c.xdg, c.home), c.root) << c.name;
}

class CacheRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx_cache_run_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The real binary with its own home: the save and cache folders of the platform are inside `dir`.
    int run(const std::string& args) {
        const std::string cmd = "HOME=" + (dir / "home").string() +
                                " XDG_DATA_HOME=" + (dir / "data").string() +
                                " XDG_CACHE_HOME=" + (dir / "cache").string() + " timeout 600 " + VX_BINARY +
                                " --headless " + args + " >" + (dir / "out.txt").string() + " 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every picture or sound file kept under `folder`, by its path there.
    static std::vector<std::string> cacheFiles(const fs::path& folder) {
        std::vector<std::string> found;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(folder, ec)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".sprite" || ext == ".sound" || ext == ".part")
                found.push_back(fs::relative(e.path(), folder).string());
        }
        return found;
    }
    fs::path dir;
};

TEST_F(CacheRun, ThePicturesGoToThePlatformsCacheFolderAndLeftoversOfOtherBuildsGo) {
    const fs::path save = dir / "data" / "Vantorix" / "Vantorix", root = dir / "cache" / "Vantorix";
    fs::create_directories(save / "sprites-1-2");  // where an earlier build kept them
    fs::create_directories(root / "build-1-2");
    fs::create_directories(root / "keep-me");  // not the game's: left alone
    ASSERT_EQ(run(""), 0);
    EXPECT_EQ(cacheFiles(save), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(save / "sprites-1-2"));
    EXPECT_FALSE(fs::exists(root / "build-1-2"));
    EXPECT_TRUE(fs::exists(root / "keep-me"));
    const auto kept = cacheFiles(root);
    EXPECT_NE(
        std::find_if(kept.begin(), kept.end(),
                     [](const std::string& f) { return f.find("/background.sprite") != std::string::npos; }),
        kept.end());
    EXPECT_TRUE(fs::exists(save / "vantorix.db"));
}

TEST_F(CacheRun, ASaveFolderGivenKeepsNoCacheUnlessACacheFolderIsGiven) {
    ASSERT_EQ(run("--save-dir " + (dir / "save").string()), 0);
    EXPECT_TRUE(fs::exists(dir / "save" / "vantorix.db"));
    EXPECT_EQ(cacheFiles(dir), std::vector<std::string>{});

    ASSERT_EQ(run("--save-dir " + (dir / "save").string() + " --cache-dir " + (dir / "mine").string()), 0);
    EXPECT_EQ(cacheFiles(dir / "save"), std::vector<std::string>{});
    EXPECT_EQ(cacheFiles(dir / "cache"), std::vector<std::string>{});
    EXPECT_FALSE(cacheFiles(dir / "mine").empty());
}

// A small card that holds the save, alone or with a cache folder: the cache stays off it, the card keeps
// its room, and the stage the session reached is the one saved.
TEST_F(CacheRun, OnASmallDiskTheSaveKeepsSavingAndTheCacheIsSkipped) {
    struct Case {
        const char* name;
        const char* cacheFolder;  // on the card; none: --save-dir alone
    };
    for (const Case& c :
         {Case{"the save folder alone", nullptr}, Case{"a cache folder beside it", "cache"}}) {
        SCOPED_TRACE(c.name);
        testing::SmallDisk disk(3 << 20);
        if (!disk.available()) GTEST_SKIP() << "mounting a small tmpfs needs root";
        const fs::path save = fs::path(disk.dir()) / "save";
        const std::string cacheFlag =
            c.cacheFolder ? " --cache-dir " + (fs::path(disk.dir()) / c.cacheFolder).string() : "";
        // A run whose last save failed exits 1.
        ASSERT_EQ(run("--save-dir " + save.string() + cacheFlag +
                      " --autoplay --autoplay-report --seed 3 --seconds 600"),
                  0)
            << output();
        const std::string report = output();
        EXPECT_EQ(cacheFiles(disk.dir()), std::vector<std::string>{});
        EXPECT_GT(disk.freeBytes(), uint64_t{2} << 20);
        const size_t at = report.find("autoplay: stage ");
        ASSERT_NE(at, std::string::npos) << report;
        const int reached = std::atoi(report.c_str() + at + 16);
        EXPECT_GT(reached, 1) << report;
        ASSERT_EQ(run("--save-dir " + save.string() + " --dump-prefs"), 0);
        EXPECT_NE(output().find("Key_curLevel\tint\t" + std::to_string(reached) + "\n"), std::string::npos)
            << "stage " << reached << " reached, saved:\n"
            << output();
    }
}

}  // namespace
}  // namespace vx
