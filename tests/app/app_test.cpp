#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/binary.h"
#include "app/options.h"
#include "app/script.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::Binary;

TEST(Options, ParsesEveryFlagAndRefusesMistakes) {
    std::string err;
    auto o = parseOptions(
        {"--headless", "--seconds", "3600", "--seed", "42", "--save-dir", "/tmp/x", "--test-mode",
         "--test-plane", "15", "--test-level", "9", "--dump-scene", "--screenshot", "a.png"},
        &err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(*o->seconds, 3600);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->saveDir, "/tmp/x");
    EXPECT_TRUE(o->dev.isOpenTest && o->dev.isOpenTestPlane && o->dev.isOpenLevelTest);
    EXPECT_EQ(o->dev.planeIndex, 15);
    EXPECT_EQ(o->dev.index, 9);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--seconds"},
                                                                                     {"--seconds", "soon"},
                                                                                     {"--seconds", "-1"},
                                                                                     {"--seed", "x"},
                                                                                     {"--test-plane", "41"},
                                                                                     {"--test-plane", "0"},
                                                                                     {"--frobnicate"},
                                                                                     {"--save-dir"}}) {
        EXPECT_FALSE(parseOptions(bad, &err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
    EXPECT_NE(usageText().find("--import-save"), std::string::npos);
}

TEST(Script, ParsesCommandsAndNamesTheFirstBadLine) {
    std::string err;
    auto cmds = parseScript(
        "# a comment\n\nwait 2.5\ntap MainWindow/BuyButton\ndrag Board/Slot0 Board/Slot1\n"
        "expect-text A/B Not enough coins!\nexpect-pref Key_X 1;0;0;0;\nkey Escape\nrelease\n",
        &err);
    ASSERT_TRUE(cmds) << err;
    ASSERT_EQ(cmds->size(), 7u);
    EXPECT_DOUBLE_EQ((*cmds)[0].seconds, 2.5);
    EXPECT_EQ((*cmds)[0].line, 3);
    EXPECT_EQ((*cmds)[2].b, "Board/Slot1");
    EXPECT_EQ((*cmds)[3].b, "Not enough coins!");
    EXPECT_EQ((*cmds)[4].b, "1;0;0;0;");
    for (const char* bad :
         {"wait\n", "wait soon\n", "tap\n", "drag A\n", "fly A\n", "tap A B\n", "wait -1\n"}) {
        EXPECT_FALSE(parseScript(std::string("wait 1\n") + bad, &err)) << bad;
        EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    }
}

TEST_F(Binary, ArtSheetWritesAPictureOfTheBattleSpritesAndPlaysNothing) {
    const std::string png = (dir / "sheet.png").string();
    Result r = runApart("--art-sheet " + png);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    SDL_FreeSurface(s);
    EXPECT_FALSE(fs::exists(dir / "vantorix.db"));  // no game was started, so no save was made
    // The parent folder does not exist, so the picture cannot be written; the run has to say so
    // and end non-zero.
    Result bad = runApart("--art-sheet " + (dir / "missing" / "x.png").string());
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.err.find("art sheet"), std::string::npos) << bad.err;
}

TEST_F(Binary, MainWindowScreenshotIsNotBlank) {
    const std::string png = (dir / "main.png").string();
    ASSERT_EQ(run("--screenshot " + png), 0);
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // Brings the picture to one known 32-bit layout, so that a pixel reads as 0xAARRGGBB whatever
    // format the file was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    // A real picture has many colours and a spread of brightness, not one flat fill.
    std::set<uint32_t> colours;
    double sum = 0, sum2 = 0;
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    // The pitch is a row's length in bytes and may include padding, so rows are stepped by it and
    // not by the width.
    const int stride = s->pitch / 4;
    int n = 0;
    // Every fourth pixel both ways is enough: 180 by 320, or 57,600 samples.
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4) {
            const uint32_t c = px[y * stride + x];
            // Drops alpha and the low four bits of each channel, so near shades count as one:
            // 0xFF123456 becomes 0x103050.
            colours.insert(c & 0xF0F0F0);
            const double l = ((c >> 16 & 255) + (c >> 8 & 255) + (c & 255)) / 3.0;
            sum += l, sum2 += l * l, ++n;
        }
    SDL_FreeSurface(s);
    // The variance is the mean of the squares less the square of the mean. A flat fill gives 0,
    // and the limit of 100 stands for a standard deviation of 10 brightness steps.
    const double mean = sum / n, var = sum2 / n - mean * mean;
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(var, 100.0);
}

// The battle preview plays the first stage with the finger held: its frame shows the viruses, whose gold
// bodies and rings are a colour none of the field's cool backgrounds has.
TEST_F(Binary, BattlePreviewScreenshotShowsTheViruses) {
    const std::string png = (dir / "battle.png").string();
    // Seed and length are fixed, so the pixel count below does not hang on a chance battle.
    Result r = runApart("--battle-preview --seconds 8 --seed 3 --screenshot " + png);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    const int stride = s->pitch / 4;
    int gold = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint32_t c = px[y * stride + x];
            const int red = c >> 16 & 255, green = c >> 8 & 255, blue = c & 255;
            // Strong red, fair green and little blue: (255, 200, 60) counts, while white fails on
            // blue and a pure red on green. The 2000 asked for are about 0.2% of the frame's
            // 921,600 pixels.
            if (red > 200 && green > 130 && blue < 110) ++gold;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(gold, 2000) << "no virus on the battle's frame";
    EXPECT_TRUE(parseOptions({"--battle-preview"}, &r.err)->battlePreview);
}

TEST_F(Binary, DumpExportAndImportSaves) {
    // One second of play is enough to create the save the dumps below read.
    ASSERT_EQ(run("--seconds 1"), 0);
    std::string dump;
    ASSERT_EQ(run("--dump-prefs", &dump), 0);
    // A dump line is key, type and value, parted by tabs.
    EXPECT_NE(dump.find("Key_Vantorix_MergeInfo\tstring\t1;0;0;0;\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Key_Corvane_FirstEnterGame\tint\t1\n"), std::string::npos);
    const std::string exported = (dir / "exported.txt").string();
    ASSERT_EQ(run("--export-save " + exported), 0);
    std::ifstream in(exported);
    // The exported file has to equal the dump byte for byte, so one format serves both.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), dump);

    // A malformed line refuses the whole file and names the line; the save stays as it was.
    write("bad.txt", "Key_Vantorix_GoldNumber\tstring\t999\nKey_A\tnumber\t1\n");
    std::string msg;
    EXPECT_EQ(run("--import-save " + (dir / "bad.txt").string(), &msg), 1);
    EXPECT_NE(msg.find("line 2"), std::string::npos) << msg;
    std::string after;
    run("--dump-prefs", &after);
    // The first line of the bad file was valid, so an unchanged dump shows that it was not applied
    // before the second was refused.
    EXPECT_EQ(after, dump);

    write("good.txt", "Key_Vantorix_GoldNumber\tstring\t999\n");
    EXPECT_EQ(run("--import-save " + (dir / "good.txt").string()), 0);
    run("--dump-prefs", &after);
    // The one imported key is all that is left: an import replaces the save and does not merge
    // into it.
    EXPECT_EQ(after, "Key_Vantorix_GoldNumber\tstring\t999\n");
}

// An input that is no readable file, or a save text with no keys, would otherwise read as an empty save
// and wipe the player's: it is refused and the save stays as it was.
TEST_F(Binary, InputsThatAreNoReadableFileAreRefusedAndTheSaveKept) {
    ASSERT_EQ(run("--seconds 1"), 0);
    std::string before;
    ASSERT_EQ(run("--dump-prefs", &before), 0);
    fs::create_directories(dir / "folder");
    write("empty.txt", "");
    write("blank.txt", "\n\n");
    struct Case {
        std::string args;
        std::string says;
    };
    // The null device exists and can be opened but reads as empty at once, so a test for existence
    // alone would let it through. The blank file has bytes but no keys, and is treated like the
    // empty one.
    const std::vector<Case> cases = {
        {"--import-save " + (dir / "folder").string(), "is a folder"},
        {"--import-save " + (dir / "missing.txt").string(), "does not exist"},
        {"--import-save /dev/null", "not a regular file"},
        {"--import-save " + (dir / "empty.txt").string(), "holds no keys"},
        {"--import-save " + (dir / "blank.txt").string(), "holds no keys"},
        {"--script " + (dir / "folder").string(), "is a folder"},
        {"--script " + (dir / "missing.txt").string(), "does not exist"},
        {"--script /dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        // Names the arguments of the case in any failure message from this pass of the loop.
        SCOPED_TRACE(c.args);
        std::string msg;
        // Code 2 sets these apart from the malformed line of the import test, which ends with 1.
        EXPECT_EQ(run(c.args, &msg), 2);
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        // Dumped after each case, so a damaged save is pinned on the input that did it.
        std::string after;
        run("--dump-prefs", &after);
        EXPECT_EQ(after, before);
    }
}

// Every write of this save fails (a trigger stands in for a full disk): the game plays on, and the run
// ends non-zero with the reason instead of passing for a good one.
TEST_F(Binary, AHeadlessRunThatCannotSaveFailsWithTheReason) {
    // Creates the database and its prefs table, which the triggers need to exist.
    ASSERT_EQ(run("--seconds 1"), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "vantorix.db").string().c_str(), &db), SQLITE_OK);
    // A value may be written by an insert or an update, so both are blocked. RAISE(ABORT) fails
    // the statement with the given words, and those are what the game's message has to repeat.
    // Triggers are stored in the database file, so they still hold when the game opens it.
    ASSERT_EQ(sqlite3_exec(
                  db,
                  "CREATE TRIGGER full_i BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                  "CREATE TRIGGER full_u BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string out;
    EXPECT_EQ(run("--seconds 5", &out), 1);
    EXPECT_NE(out.find("Your progress can't be saved: disk full"), std::string::npos) << out;
}

TEST_F(Binary, UnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
    write("vantorix.db", std::string(4096, 'x'));
    std::string out;
    EXPECT_EQ(run("--seconds 1", &out), 0);
    EXPECT_NE(out.find("could not be read"), std::string::npos) << out;
    bool kept = false;
    for (auto& e : fs::directory_iterator(dir))
        kept = kept || e.path().filename().string().find("unreadable") != std::string::npos;
    EXPECT_TRUE(kept);
    std::string dump;
    run("--dump-prefs", &dump);
    EXPECT_NE(dump.find("Key_Vantorix_MergeInfo\tstring\t1;0;0;0;"), std::string::npos);
}

TEST_F(Binary, ScriptFailureNamesTheLineAndWhatWasFound) {
    write("s.txt", "wait 1.5\nexpect-text TopBar/GoldPill/GoldText 2.00k\n");
    std::string out;
    EXPECT_EQ(run("--script " + (dir / "s.txt").string(), &out), 1);
    EXPECT_NE(out.find("s.txt:2:"), std::string::npos) << out;
    EXPECT_NE(out.find("found \"1.50k\""), std::string::npos) << out;
}

TEST_F(Binary, ExpectInactiveHoldsForAClosedOrUnbuiltElementAndFailsOnAnOpenOne) {
    // The first path names a tip that is not open, the second nothing at all; both count as
    // inactive.
    write("closed.txt", "wait 1.5\nexpect-inactive ExitTip\nexpect-inactive NoSuchThing\n");
    EXPECT_EQ(run("--script " + (dir / "closed.txt").string()), 0);
    write("open.txt", "wait 1.5\nexpect-inactive MainWindow\n");
    std::string out;
    EXPECT_EQ(run("--script " + (dir / "open.txt").string(), &out), 1);
    EXPECT_NE(out.find("open.txt:2:"), std::string::npos) << out;
    EXPECT_NE(out.find("found it active"), std::string::npos) << out;
}

TEST_F(Binary, AnHourHeadlessTakesSecondsAndRecordsTheLeaveTime) {
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(run("--seconds 3600"), 0);
    // An hour of game time within two minutes means at least 30 times real speed. The steady clock
    // is not moved by changes to the system time.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 120.0);
    std::string dump;
    run("--dump-prefs", &dump);
    // The key and its type are checked but not the value.
    EXPECT_NE(dump.find("Key_OffLineEarning\tstring\t"), std::string::npos);
}

TEST_F(Binary, BadTableRefusesToStartNamingTheCell) {
    // A copy of the binary beside a data folder with one bad cell.
    const fs::path bin = dir / "vantorix";
    fs::copy_file(VX_BINARY, bin);
    fs::copy(fs::path(VX_BINARY).parent_path() / "data", dir / "data", fs::copy_options::recursive);
    std::ifstream in(dir / "data" / "planes.csv");
    std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    const size_t secondLine = text.find('\n') + 1;
    text.replace(secondLine, text.find(',', secondLine) - secondLine, "one");
    std::ofstream(dir / "data" / "planes.csv") << text;
    const std::string cmd =
        bin.string() + " --headless --save-dir " + dir.string() + " > " + (dir / "o.txt").string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream o(dir / "o.txt");
    const std::string out(std::istreambuf_iterator<char>(o), {});
    EXPECT_NE(WEXITSTATUS(rc), 0);
    EXPECT_NE(out.find("planes.csv:2: column 0"), std::string::npos) << out;
    EXPECT_NE(out.find("\"one\""), std::string::npos) << out;
}

}  // namespace
}  // namespace vx
