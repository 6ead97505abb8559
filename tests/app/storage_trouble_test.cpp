// What the real binary does with a save it had to set aside, and with input that it refuses before any
// game is played on the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/binary.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::Binary;
using test::readAll;

// A save set aside or found empty is told on screen at start, in the notice the game floats.
TEST_F(Binary, ASaveSetAsideIsToldOnScreenAtStart) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string told;
    };
    const Case cases[] = {
        {"an empty file", "", "Your save was empty, so a new game was started."},
        {"not a database", "not a save at all",
         "Your save could not be read; it was kept as vantorix.db.unreadable-1 and a new game was started."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "vantorix.db", std::ios::binary) << c.bytes;
        write("look.txt", "wait 1.2\nexpect-text TipText/Text " + c.told + "\n");
        std::string out;
        EXPECT_EQ(run("--script " + (dir / "look.txt").string(), &out), 0) << out;
    }
}

// An import is all or nothing, and only a save of the game's own keys in their kinds is taken.
TEST_F(Binary, AnImportThatIsNoSaveOfTheGameIsRefusedAndTheSaveKept) {
    write("good.save", "Key_Vantorix_JewelNumber\tstring\t200\n");
    ASSERT_EQ(run("--import-save " + (dir / "good.save").string()), 0);
    std::string huge;
    while (huge.size() <= (1u << 20)) huge += "Key_Vantorix_GoldNumber\tstring\t1\n";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"larger than any save", huge, "more than a save of the game"},
        {"a key the game does not keep", "Key_Vantorix_JewelNumber\tstring\t5\nKey_Nope\tint\t1\n",
         "\"Key_Nope\" is not one the game keeps"},
        {"a key of the wrong kind", "Key_Vantorix_JewelNumber\tint\t200\n",
         "\"Key_Vantorix_JewelNumber\" is kept as string, not as int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("bad.save", c.text);
        const Result r = runApart("--import-save " + (dir / "bad.save").string());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("Refused"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        const Result dump = runApart("--dump-prefs");
        EXPECT_EQ(dump.out, "Key_Vantorix_JewelNumber\tstring\t200\n");
    }
}

// A script that would stop halfway is refused before the save is opened, so nothing is played on it.
TEST_F(Binary, AScriptThatWouldStopHalfwayIsRefusedBeforeThePlay) {
    const char* lines[] = {"expect-pref Key_curLevel", "key NOPE", "screenshot /proc/x/shot.png"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        write("s.txt", std::string("wait 1\n") + line + "\n");
        const Result r = runApart("--script " + (dir / "s.txt").string());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "vantorix.db")) << "the save was opened";
    }
}

// A refused service setting leaves the save folder as it was: the last run's log is not rotated away.
TEST_F(Binary, ARefusedServiceSettingKeepsTheLastRunsLog) {
    ASSERT_EQ(run(""), 0);
    const std::string lastRun = readAll(dir / "vantorix.log");
    ASSERT_FALSE(lastRun.empty());
    const Result r = runApart("--service-setting no_such_setting=1");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(readAll(dir / "vantorix.log"), lastRun);
    EXPECT_FALSE(fs::exists(dir / "vantorix.log.1"));
}

}  // namespace
}  // namespace vx
