// The autoplay bot through the real binary: from a fresh save, ten minutes of game time take it through the
// first-run tutorial and past the first stages, with nothing on stderr.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// The count the summary gives before `what` ("3 tasks" gives 3 for "tasks"); -1 when it is not there.
int countOf(const std::string& summary, const std::string& what) {
    const size_t at = summary.find(" " + what);
    if (at == std::string::npos) return -1;
    size_t from = summary.rfind(' ', at - 1);
    from = from == std::string::npos ? 0 : from + 1;
    return std::stoi(summary.substr(from, at - from));
}

TEST_F(Binary, AutoplayForTwentyMinutesRunsTheHubsErrandsAndKeepsThePace) {
    // With the errands and their videos in the day, the bot still gets as far as it did without them
    // (plane level 12, stage 18 or 19 at twenty minutes for seeds 1 to 3), and writes a line a minute.
    const fs::path trace = dir / "trace.txt";
    const Result r =
        runApart("--autoplay --autoplay-report --seed 5 --seconds 1205 --autoplay-trace " + trace.string());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    for (const char* errand : {"tasks", "sign-ins", "spins", "draws", "air drops", "shop buys", "hints"})
        EXPECT_GT(countOf(r.out, errand), 0) << errand << " in " << r.out;
    std::string dump;
    ASSERT_EQ(run("--dump-prefs", &dump), 0);
    const auto prefs = prefsOf(dump);
    EXPECT_GE(std::stoi(prefs.at("Key_curLevel")), 17);
    EXPECT_GE(std::stoi(prefs.at("Key_Vantorix_MaxUnlockPlaneLevel")), 12);
    // Minute by minute: seconds, plane level, stage and the rest, the plane level never past the save's.
    std::ifstream in(trace);
    std::vector<std::vector<long long>> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream cells(line);
        lines.emplace_back(std::istream_iterator<long long>(cells), std::istream_iterator<long long>());
    }
    ASSERT_EQ(lines.size(), 21u);
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 12u) << "line " << i;
        EXPECT_EQ(lines[i][0], static_cast<long long>(i) * 60);
    }
    EXPECT_LE(lines.back()[1], std::stoll(prefs.at("Key_Vantorix_MaxUnlockPlaneLevel")));
    EXPECT_GE(lines.back()[1], 12);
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
    o = parseOptions({"--autoplay", "--autoplay-trace", "t.txt"}, &err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->autoplayTrace, "t.txt");
    // The trace, like the report, is of the bot's run, and needs its file.
    EXPECT_FALSE(parseOptions({"--autoplay-trace", "t.txt"}, &err));
    EXPECT_NE(err.find("--autoplay"), std::string::npos);
    EXPECT_FALSE(parseOptions({"--autoplay", "--autoplay-trace"}, &err));
    EXPECT_NE(err.find("needs a file"), std::string::npos);
    // The gallery's tour is a way for the bot to play, and nothing without it.
    o = parseOptions({"--autoplay", "--autoplay-gallery"}, &err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->autoplayGallery);
    EXPECT_FALSE(parseOptions({"--autoplay-gallery"}, &err));
    EXPECT_NE(err.find("--autoplay"), std::string::npos);
}

}  // namespace
}  // namespace vx
