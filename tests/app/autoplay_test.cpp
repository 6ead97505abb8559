// The autoplay bot through the real binary: from a fresh save, ten minutes of game time take it through the
// first-run tutorial and past the first stages, with nothing on stderr.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "app/binary.h"
#include "app/options.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::Binary;

// Every stored key and its value, from --dump-prefs (key, kind, value; tab-separated).
std::map<std::string, std::string> prefsOf(const std::string& dump) {
    std::map<std::string, std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a != std::string::npos && b != std::string::npos) out[line.substr(0, a)] = line.substr(b + 1);
    }
    return out;
}

TEST_F(Binary, AutoplayForTenMinutesFinishesTheTutorialAndReachesStageThree) {
    for (int seed : {1, 2}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const Result r = runApart("--autoplay --seed " + std::to_string(seed) + " --seconds 600");
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");  // a normal run says nothing on stderr
        std::string dump;
        ASSERT_EQ(run("--dump-prefs", &dump), 0);
        const auto prefs = prefsOf(dump);
        ASSERT_TRUE(prefs.count("Key_curLevel")) << dump;
        EXPECT_GE(std::stoi(prefs.at("Key_curLevel")), 3);
        EXPECT_EQ(prefs.count("Key_Corvane_GuideStatue") ? prefs.at("Key_Corvane_GuideStatue") : "", "5");
    }
}

TEST_F(Binary, AutoplayReportSaysWhatTheBotDidOnStdout) {
    const Result r = runApart("--autoplay --autoplay-report --seed 3 --seconds 120");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("autoplay: stage ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" battles ("), std::string::npos) << r.out;
}

TEST(Options, AutoplayFlags) {
    std::string err;
    auto o = parseOptions({"--autoplay", "--autoplay-report", "--seed", "4"}, &err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->autoplay && o->autoplayReport);
    // The report alone has nothing to report on.
    EXPECT_FALSE(parseOptions({"--autoplay-report"}, &err));
    EXPECT_NE(err.find("--autoplay"), std::string::npos);
    EXPECT_NE(usageText().find("--autoplay"), std::string::npos);
}

}  // namespace
}  // namespace vx
