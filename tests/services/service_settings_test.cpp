/*
 * Checks the service settings from single values up to a full installation. Generated values must
 * pass the same shape checks that the services apply, and the text form must survive being written
 * and parsed again. The last tests run installLocalServices in a temporary directory, where a
 * missing settings file is created once, reused by later sessions and overridden by options.
 * Functions that can fail return an optional error, so a false result there means success.
 */
#include "services/service_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/game_session.h"
#include "services/analytics_sink.h"
#include "services/local_ad_network.h"
#include "services/local_services.h"
#include "services/service_platform.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(ServiceSettingsTest, GeneratedValuesHaveTheShapesTheServicesCheck) {
    for (uint64_t seed : {1u, 2u, 99u}) {
        const ServiceSettings s = ServiceSettings::generated(seed);
        EXPECT_TRUE(isAdSdkKey(s.adSdkKey));
        EXPECT_TRUE(isAttributionApiKey(s.attributionApiKey));
        EXPECT_TRUE(isInstallTrackingDevKey(s.installTrackingDevKey));
        EXPECT_TRUE(isInstallTrackingAppId(s.installTrackingAppId));
        EXPECT_TRUE(isEventAnalyticsAppKey(s.eventAnalyticsAppKey));
        EXPECT_TRUE(isGameAnalyticsAppId(s.gameAnalyticsAppId));
        EXPECT_FALSE(s.rewardUnitID.empty());
        EXPECT_NE(s.rewardUnitID, s.bannerUnitID);
    }
    EXPECT_NE(ServiceSettings::generated(1).adSdkKey, ServiceSettings::generated(2).adSdkKey);
}

TEST(ServiceSettingsTest, ShapeChecks) {
    EXPECT_FALSE(isAdSdkKey(std::string(85, 'a')));
    // The right length of 86, but a dash is neither a letter nor a digit.
    EXPECT_FALSE(isAdSdkKey(std::string(85, 'a') + "-"));
    EXPECT_FALSE(isAttributionApiKey(std::string(32, 'a')));  // upper case only
    EXPECT_FALSE(isInstallTrackingDevKey(std::string(20, 'a') + "1"));
    EXPECT_FALSE(isInstallTrackingAppId("12345678901"));
    EXPECT_FALSE(isGameAnalyticsAppId(std::string(32, 'G')));
    EXPECT_TRUE(isEventAnalyticsAppKey("0123456789abcdefABCDEF01"));
}

TEST(ServiceSettingsTest, TheFileReadsBackWhatWasWrittenAndNamesItsProblems) {
    const ServiceSettings a = ServiceSettings::generated(5);
    ServiceSettings b;
    std::vector<std::string> problems;
    b.parse(a.toText(), &problems);
    EXPECT_TRUE(problems.empty());
    for (auto name : ServiceSettings::names()) EXPECT_EQ(b.get(name), a.get(name)) << name;

    // Blank and comment lines are skipped but still counted, so the line without "=" is number 4.
    // Spaces around names and values and the trailing carriage return are trimmed. A bad line is
    // reported and reading goes on, so the last setting still arrives.
    b.parse("# comment\n\n  reward_unit_id =  abc \r\nno equals here\nmystery = 1\nnative_receiver=Recv\n",
            &problems);
    EXPECT_EQ(b.rewardUnitID, "abc");
    EXPECT_EQ(b.nativeReceiver, "Recv");
    EXPECT_EQ(problems, (std::vector<std::string>{"line 4: no \"=\" in \"no equals here\"",
                                                  "line 5: unknown setting \"mystery\""}));
    EXPECT_FALSE(b.get("mystery"));
}

class InstallLocalServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a directory of its own, named after it. It is cleared first as well, in
        // case an earlier run ended before TearDown.
        dir = fs::temp_directory_path() /
              ("vx_services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(InstallLocalServicesTest, AMissingFileIsWrittenAndKeptForLaterRuns) {
    std::string first;
    {
        // The inner block ends the first session before the second begins, so the equal key below
        // can only have come from the file.
        auto s = GameSession::forTests();
        EXPECT_FALSE(installLocalServices(dir.string(), {}));
        first = ServicePlatform::Instance().settings.adSdkKey;
        EXPECT_TRUE(isAdSdkKey(first));
        EXPECT_NE(ServicePlatform::Instance().mediation(), nullptr);
        EXPECT_TRUE(AnalyticsSink::Instance().hasFile());
    }
    ASSERT_TRUE(fs::exists(dir / ServiceSettings::kFileName));
    auto s = GameSession::forTests();
    LocalServiceOptions o;
    // Replaces one value on top of the file; the other settings, such as the SDK key, keep what
    // was stored.
    o.settingOverrides = {"banner_unit_id=from-the-command-line"};
    EXPECT_FALSE(installLocalServices(dir.string(), o));
    EXPECT_EQ(ServicePlatform::Instance().settings.adSdkKey, first);
    EXPECT_EQ(ServicePlatform::Instance().settings.bannerUnitID, "from-the-command-line");
}

TEST_F(InstallLocalServicesTest, ABadOverrideIsAnErrorAndInstallsNothing) {
    auto s = GameSession::forTests();
    LocalServiceOptions o;
    o.settingOverrides = {"no_such_setting=1"};
    const auto err = installLocalServices(dir.string(), o);
    ASSERT_TRUE(err);
    EXPECT_EQ(*err, "no service setting is named \"no_such_setting\"");
    // The bad override stops the installation before a network is handed to the platform.
    EXPECT_EQ(ServicePlatform::Instance().mediation(), nullptr);
}

}  // namespace
}  // namespace vx
