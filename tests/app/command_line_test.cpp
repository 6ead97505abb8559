// What the real binary says and refuses: a normal run is quiet, mistakes on the command line are refused
// before the save is touched, and the limits of a run hold.
#include <gtest/gtest.h>

#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "app/binary.h"
#include "app/debug_log.h"

namespace vx {
namespace {

using test::Binary;
using test::readAll;
namespace fs = std::filesystem;

TEST_F(Binary, CommandLineMistakesAreRefusedWithTheReasonBeforeTheSaveIsTouched) {
    write("a_file", "x");
    fs::create_directories(dir / "a_folder");
    struct Case {
        std::string args, reason;
    };
    const std::vector<Case> cases = {
        {"--seconds inf", "--seconds needs a number"},
        {"--seconds -inf", "--seconds needs a number"},
        {"--seconds nan", "--seconds needs a number"},
        {"--seconds 1e400", "--seconds needs a number"},
        {"--seconds 40000000", "(a year)"},
        {"--seconds -1", "--seconds needs a number"},
        {"--screenshot " + (dir / "a_folder").string(), "it is a folder"},
        {"--screenshot " + (dir / "a_file" / "shot.png").string(), "cannot make the folder"},
        {"--seconds 3600 --screenshot " + (dir / "a_folder").string(), "cannot be written"},
        {"--frobnicate", "unknown option"},
    };
    for (const Case& c : cases) {
        const auto r = runApart(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_FALSE(fs::exists(dir / "vantorix.db")) << c.args;
    }
}

TEST_F(Binary, ANormalRunIsQuietAndItsLogGoesToTheSaveFolder) {
    const auto first = runApart("--seconds 2");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, "");
    // The desktop's stand-ins are expected: their lines are in the log, and not as errors.
    const std::string log = readAll(dir / DebugLogFile::kFileName);
    EXPECT_NE(log.find("Launch\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\ncom.util.UtilAPI is not available on this platform\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("error: no native object"), std::string::npos) << log;

    // Asked for, the log is on stderr too; the last run's file is kept beside the new one.
    const auto second = runApart("--seconds 1 --debug-log");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.err.find("Launch\n"), std::string::npos) << second.err;
    EXPECT_EQ(readAll(dir / (std::string(DebugLogFile::kFileName) + ".1")), log);
}

TEST_F(Binary, AHeadlessRunWithoutSecondsSaysWhatHappenedAndWhereTheSaveIs) {
    const auto r = runApart("");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Ran headless for 0 s"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--seconds S"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.string()), std::string::npos) << r.out;
    // A run that prints what it was asked for is not interrupted by the line.
    const auto dump = runApart("--dump-scene");
    EXPECT_EQ(dump.out.find("Ran headless"), std::string::npos);
}

TEST_F(Binary, VersionPrintsTheVersionText) {
    const auto r = runApart("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("vantorix ") + VX_VERSION + "\n");
    EXPECT_FALSE(fs::exists(dir / "vantorix.db"));
}

// The leave time of a headless run is its start plus the game time it ran.
std::time_t storedLeaveTime(const std::string& dump) {
    const std::string key = "Key_OffLineEarning\tstring\t";
    const size_t at = dump.find(key);
    if (at == std::string::npos) return 0;
    std::tm tm{};
    std::istringstream in(dump.substr(at + key.size()));
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    if (in.fail()) return 0;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST_F(Binary, AScriptWaitDoesNotOutlastTheRunsSeconds) {
    write("s.txt", "wait 7200\nexpect-text TopBar/GoldPill/GoldText never reached\n");
    const std::time_t before = std::time(nullptr);
    const auto r = runApart("--seconds 2 --script " + (dir / "s.txt").string());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("s.txt:2: the run's --seconds ran out here"), std::string::npos) << r.err;
    std::string dump;
    run("--dump-prefs", &dump);
    const std::time_t left = storedLeaveTime(dump);
    ASSERT_NE(left, 0) << dump;
    // Two seconds of play, not two hours.
    EXPECT_LT(std::difftime(left, before), 600.0) << dump;
}

}  // namespace
}  // namespace vx
