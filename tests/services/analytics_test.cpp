// The analytics sink, the event vocabulary and the play sessions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/analytics_manager.h"
#include "services/analytics_sdks.h"
#include "services/analytics_sink.h"
#include "services/session_analytics.h"
#include "services_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, because the first getline already fails.
std::vector<std::string> fileLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps tests of one run out of each other's folders. The seed can repeat
        // between runs, so leftovers are removed first; the sink appends, and old lines would
        // break the exact comparisons.
        dir = fs::temp_directory_path() /
              ("vx_analytics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Flattens each record of one sink to "event key=value ...", in the order the record holds its
    // values. Purchased, for example, reads "pay amount=4.99 source=9 coins=0", so the expected
    // strings depend on that order.
    std::vector<std::string> events(std::string_view sink) const {
        std::vector<std::string> out;
        for (const auto& r : AnalyticsSink::Instance().of(sink)) {
            std::string e = r.event;
            for (const auto& [k, v] : r.values) e += " " + k + "=" + v;
            out.push_back(e);
        }
        return out;
    }
    fs::path dir;
    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(AnalyticsTest, JsonStringsAreEscaped) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"最高等级_统计", "\"最高等级_统计\""},
        {"bad\xff\xc3", "\"bad\\ufffd\\ufffd\""},       // not UTF-8
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},             // an overlong form
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(AnalyticsSink::jsonString(c.in), c.out) << c.in;
}

TEST_F(AnalyticsTest, EachReportIsOneJsonLineAppendedAcrossSessions) {
    const fs::path file = dir / "analytics.jsonl";
    ASSERT_TRUE(AnalyticsSink::Instance().open(file.string()));
    AnalyticsSink::Instance().report("event_analytics", "LevelComplete", {{"value", "49"}});
    AnalyticsSink::Instance().report("native", "SendStatisticsData_params", {{"param", "2,15"}});
    // Ending the session and opening the same path again must add to the file, so the third line
    // is expected after the first two. The equal times come from the test session's clock, not
    // from the machine's.
    s.reset();
    s = GameSession::forTests();
    ASSERT_TRUE(AnalyticsSink::Instance().open(file.string()));
    // Called without values, report still writes an empty "values" object, so every line has the
    // same four fields.
    AnalyticsSink::Instance().report("attribution", "Stage\"40\"");
    EXPECT_EQ(
        fileLines(file),
        (std::vector<std::string>{
            R"({"time":"2026-12-22T12:00:00","sink":"event_analytics","event":"LevelComplete","values":{"value":"49"}})",
            R"({"time":"2026-12-22T12:00:00","sink":"native","event":"SendStatisticsData_params","values":{"param":"2,15"}})",
            R"({"time":"2026-12-22T12:00:00","sink":"attribution","event":"Stage\"40\"","values":{}})"}));
}

TEST_F(AnalyticsTest, ASinkThatCannotWriteNeverStopsPlay) {
    // A folder where the file should be: it cannot be opened; reports stay in memory.
    fs::create_directories(dir / "analytics.jsonl");
    EXPECT_FALSE(AnalyticsSink::Instance().open((dir / "analytics.jsonl").string()));
    AnalyticsManager::Event("Share");
    EXPECT_EQ(AnalyticsSink::Instance().of(kEventAnalyticsSink, "Share").size(), 1u);

    // A file that fails on every write (a full disk) is reported once.
    if (fs::exists("/dev/full")) {
        // /dev/full exists only on some systems, hence the guard. It opens normally and then fails
        // each write with a disk-full error, which tests a failure after a successful open.
        ASSERT_TRUE(AnalyticsSink::Instance().open("/dev/full"));
        s->recentLog.clear();
        for (int i = 0; i < 5; ++i) AnalyticsManager::Event("Share");
        int lines = 0;
        for (const auto& l : s->recentLog)
            if (l.find("analytics: cannot write") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1);
        // One Share from the failed open above plus the five from the loop: memory keeps them all
        // although none reached a file.
        EXPECT_EQ(AnalyticsSink::Instance().of(kEventAnalyticsSink, "Share").size(), 6u);
    }
}

TEST_F(AnalyticsTest, TheEventVocabulary) {
    // Creates the component before any event, which puts the "start" record first in the list.
    AnalyticsManager::instance();
    // Some calls send two events: this one gives level_finished and LevelComplete, and
    // AbouteToPurchase adds a Click_Product_ event with the product in its name.
    AnalyticsManager::LevelFinished(7);
    AnalyticsManager::UnlockPlane(12);
    AnalyticsManager::LevelFaild(3);
    AnalyticsManager::ExitLevel(4);
    AnalyticsManager::Purchased(4.99f);
    AnalyticsManager::OpenChest("gold");
    AnalyticsManager::PlayVideoAds("revive");
    AnalyticsManager::PlayInterstitialAd();
    AnalyticsManager::AbouteToPurchase("gems_100");
    AnalyticsManager::Share();
    AnalyticsManager::UseBoost("speed");
    AnalyticsManager::EventTrack("Custom", "v");
    AnalyticsManager::Event("Bare");
    // Adds nothing to this sink, so the expected list ends with "Bare".
    AnalyticsManager::SetUserId("someone");
    const std::vector<std::string> all = events(kEventAnalyticsSink);
    // Guards all[0] and all.begin() + 1 below, which are invalid on an empty list.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0], "start app_key=malformed channel=StoreChannel");  // no key is set in a test session
    EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.end()),
              (std::vector<std::string>{
                  "level_finished level=7", "LevelComplete value=7", "PlaneUnlock value=12",
                  "level_failed level=3", "LevelFaild value=3", "ExitLevel value=4",
                  "pay amount=4.99 source=9 coins=0", "OpenChest value=gold", "PlayVideoAds value=revive",
                  "PlayInterstitialAd", "AbouteToPurchase value=gems_100", "Click_Product_gems_100", "Share",
                  "UseBoost value=speed", "Custom value=v", "Bare"}));
}

TEST_F(AnalyticsTest, AnEventBeforeTheComponentStartsTheServiceFirst) {
    // Nothing has called instance() yet, so Event has to start the service itself and still
    // deliver "Early" after the start record.
    AnalyticsManager::Event("Early");
    const auto all = events(kEventAnalyticsSink);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].rfind("start", 0), 0u);
    EXPECT_EQ(all[1], "Early");
}

TEST_F(AnalyticsTest, SessionsFollowFocusAndPause) {
    SessionAnalytics& sa = SessionAnalytics::Instance();
    // Set before the first frame because session_start reports on it, as "ok" and not as the id
    // itself.
    sa.appId = "0123456789ABCDEF0123456789ABCDEF";
    s->advance(1.0 / 60);          // in front when it starts
    s->world().notifyFocus(true);  // no second session
    // The first pause ends session one and the repeat is ignored. Resuming opens session two, the
    // focus that follows changes nothing, and quitting closes it: two starts and two ends from
    // seven notifications and frames.
    s->world().notifyPause(true);
    s->world().notifyPause(true);
    s->world().notifyPause(false);
    s->world().notifyFocus(true);
    s->world().notifyQuit();
    EXPECT_EQ(events(kGameAnalyticsSink),
              (std::vector<std::string>{"session_start app_id=ok channel=desktop", "session_end",
                                        "session_start app_id=ok channel=desktop", "session_end"}));
    EXPECT_FALSE(sa.inSession());
}

TEST_F(AnalyticsTest, TheAccountIsTheDeviceIdAtLevelTwelve) {
    SessionAnalytics& sa = SessionAnalytics::Instance();
    sa.InitAccountId();
    EXPECT_EQ(sa.account, "desktop");
    // back() looks at the newest record alone, so reports made before the account do not matter.
    EXPECT_EQ(events(kGameAnalyticsSink).back(), "account id=desktop type=0 level=12");
}

}  // namespace
}  // namespace vx
