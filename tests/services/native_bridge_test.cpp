/*
 * Checks the calls from the game to the platform's native class and the statistics sent through
 * them. AndroidUtil passes a method name and an optional argument to whichever NativeBridge it
 * holds and turns a failure into 0 or false. The tests run it on the desktop bridge, which fails
 * each call but records it, and on a fake device bridge given with setBridge. StatisticsData sits
 * on top: numbered statistics go to the native class, while video results go to the session
 * analytics. Sessions are created before the singletons are used.
 */
#include "services/native_bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "services/analytics_sdks.h"
#include "services/analytics_sink.h"
#include "services/session_analytics.h"
#include "services/statistics.h"
#include "services_fixture.h"

namespace vx {
namespace {

using test::logged;

// The bridge of a device that has the class: records every call and answers what it is told to.
struct DeviceBridge final : NativeBridge {
    // Shared because the bridge itself moves into AndroidUtil; the test keeps a second pointer to
    // read the calls afterwards.
    std::shared_ptr<std::vector<NativeCall>> calls = std::make_shared<std::vector<NativeCall>>();
    // Empty means that the class opens without trouble.
    std::optional<std::string> openError;
    int answer = 0;
    std::optional<std::string> error;

    std::optional<std::string> open(std::string_view) override { return openError; }
    // Returns the answer and the error together, so a test can set both and see which one the
    // wrapper heeds.
    NativeAnswer call(std::string_view method, const NativeArg& arg) override {
        calls->push_back({std::string(method), arg});
        return {answer, error};
    }
};

// The desktop has no native class by design: its failures are debug lines, not errors.
TEST(AndroidUtilTest, OnTheDesktopEveryCallFailsToItsDefaultAndIsRecorded) {
    auto s = GameSession::forTests();
    AndroidUtil& u = AndroidUtil::Instance();
    EXPECT_FALSE(u.hasNativeObject());
    EXPECT_TRUE(logged(*s, "com.util.UtilAPI is not available on this platform"));

    // The failed calls give 0 and false, the same values a device could answer, so a caller cannot
    // tell the two apart by the result.
    EXPECT_EQ(u.OnExit(), 0);
    EXPECT_FALSE(u.HideAD());
    u.OnVibrate(30);
    u.OnVibrate(15);
    u.sendAD(4);
    // Differs from HideAD only in the case of its last letter. The names are passed on exactly as
    // written, and the log below shows both.
    u.UtiMethodVoidNoParam("HideAd");
    u.SendStatisticsData(3);
    u.SendStatisticsData("2,15");
    u.SendStatisticsDataLuck("19,4");

    EXPECT_TRUE(logged(*s, "ExitGame"));
    EXPECT_TRUE(logged(*s, "no native object, method:ExitGame"));
    EXPECT_TRUE(logged(*s, "no native object, method:HideAD"));
    EXPECT_TRUE(logged(*s, "no native object, method:HideAd"));
    // A call with an argument names it in the log line; one without, such as ExitGame, leaves that
    // part out.
    EXPECT_TRUE(logged(*s, "no native object (argument 30), method:Vibrate"));
    EXPECT_TRUE(logged(*s, "no native object (argument 4), method:sendAD"));

    const DesktopNativeBridge* desk = u.desktopBridge();
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->vibrations(), (std::vector<int>{30, 15}));
    // Only the three statistics calls appear here, in order and as method name plus argument.
    // Vibrate and sendAD were recorded too but are filtered out.
    EXPECT_EQ(desk->statistics(),
              (std::vector<std::string>{"SendStatisticsData 3", "SendStatisticsData_params 2,15",
                                        "SendStatisticsData_params_luck 19,4"}));
    // The statistics also reach the analytics file, under the native method's name.
    const auto sent = AnalyticsSink::Instance().of(kNativeSink);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].event, "SendStatisticsData_params");
    EXPECT_EQ(sent[1].values, (AnalyticsValues{{"param", "2,15"}}));
}

// A day of play makes hundreds of thousands of calls: the desktop keeps only the latest, in order.
TEST(AndroidUtilTest, TheDesktopKeepsOnlyTheLatestCalls) {
    auto s = GameSession::forTests();
    DesktopNativeBridge desk;
    // Five calls more than are kept: 1 to 5 drop out, so the oldest left is 6 and the newest is n.
    const int n = static_cast<int>(DesktopNativeBridge::kRecentCalls) + 5;
    for (int i = 1; i <= n; ++i) desk.call("Vibrate", i);
    ASSERT_EQ(desk.calls().size(), DesktopNativeBridge::kRecentCalls);
    const std::vector<int> kept = desk.vibrations();
    EXPECT_EQ(kept.front(), 6);
    EXPECT_EQ(kept.back(), n);
}

TEST(AndroidUtilTest, OnADeviceCallsGoToTheObjectByMethodName) {
    auto s = GameSession::forTests();
    auto bridge = std::make_unique<DeviceBridge>();
    // Remains valid after the move because AndroidUtil then owns the same object. It lets the test
    // change the answer between calls.
    DeviceBridge* device = bridge.get();
    auto calls = bridge->calls;
    AndroidUtil& u = AndroidUtil::Instance();
    u.setBridge(std::move(bridge));
    EXPECT_TRUE(u.hasNativeObject());

    device->answer = 1;
    EXPECT_EQ(u.OnExit(), 1);
    EXPECT_TRUE(u.HideAD());
    device->answer = 2;
    EXPECT_FALSE(u.HideAD());  // only 1 means hidden
    u.sendAD(7);
    u.UtiMethodVoidNoParam("HideAd");
    u.SendStatisticsDataLuck("19,3");
    u.OnVibrate(30);

    // In order: ExitGame, HideAD twice, sendAD, HideAd, the luck statistic and Vibrate, which
    // gives the indexes used below.
    ASSERT_EQ(calls->size(), 7u);
    EXPECT_EQ((*calls)[0].method, "ExitGame");
    // A method without a parameter carries the empty alternative, not a 0 or an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>((*calls)[0].arg));
    EXPECT_EQ((*calls)[3].method, "sendAD");
    EXPECT_EQ(std::get<int>((*calls)[3].arg), 7);
    EXPECT_EQ((*calls)[4].method, "HideAd");
    EXPECT_EQ((*calls)[5].method, "SendStatisticsData_params_luck");
    EXPECT_EQ(std::get<std::string>((*calls)[5].arg), "19,3");
    EXPECT_EQ((*calls)[6].method, "Vibrate");
    EXPECT_EQ(std::get<int>((*calls)[6].arg), 30);
    // The desktop record exists only while the desktop bridge is in use.
    EXPECT_EQ(u.desktopBridge(), nullptr);
}

TEST(AndroidUtilTest, ABridgeErrorIsLoggedWithTheMethodAndYieldsZero) {
    auto s = GameSession::forTests();
    auto bridge = std::make_unique<DeviceBridge>();
    // With 1 as the answer, OnExit would give 1 and HideAD true. Getting 0 and false shows that
    // the error outweighs the answer.
    bridge->answer = 1;
    bridge->error = "java.lang.NoSuchMethodError";
    AndroidUtil::Instance().setBridge(std::move(bridge));
    EXPECT_EQ(AndroidUtil::Instance().OnExit(), 0);
    EXPECT_FALSE(AndroidUtil::Instance().HideAD());
    EXPECT_TRUE(logged(*s, "error: java.lang.NoSuchMethodError, method:ExitGame"));
}

TEST(AndroidUtilTest, AClassThatCannotBeOpenedLeavesTheWrapperWithoutObject) {
    auto s = GameSession::forTests();
    auto bridge = std::make_unique<DeviceBridge>();
    // Opening fails before any method is called. The error is logged and the wrapper reports that
    // it has no object, even though a bridge was set.
    bridge->openError = "ClassNotFoundException";
    AndroidUtil::Instance().setBridge(std::move(bridge));
    EXPECT_FALSE(AndroidUtil::Instance().hasNativeObject());
    EXPECT_TRUE(logged(*s, "error: ClassNotFoundException"));
}

// These tests leave the default desktop bridge in place, which native() relies on: desktopBridge()
// is null once another bridge is set.
class StatisticsDataTest : public ::testing::Test {
protected:
    std::vector<std::string> native() const { return AndroidUtil::Instance().desktopBridge()->statistics(); }
    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(StatisticsDataTest, StatisticsReachTheNativeClassInTheirForms) {
    // The overload picks the native method: an id alone goes as "4", an id with a value as "2,15",
    // and the luck variant uses the same joined form under its own method name.
    StatisticsData::SendData(StatisticsID::EndFighting);
    StatisticsData::SendData(StatisticsID::CurMaxLevel, 15);
    StatisticsData::SendDataLuck(StatisticsID::LuckTableHighestTimes, 3);
    EXPECT_EQ(native(), (std::vector<std::string>{"SendStatisticsData 4", "SendStatisticsData_params 2,15",
                                                  "SendStatisticsData_params_luck 19,3"}));
    EXPECT_TRUE(logged(*s, "error: StatisticsID4"));
    EXPECT_TRUE(logged(*s, "error: StatisticsID19,3"));
}

TEST_F(StatisticsDataTest, VideoResultsCarryTheirLabelAndUnlabelledOnesSendNothing) {
    StatisticsData::SendData(EventCode::Revive);  // no session analytics set in the scene yet: nothing
    StatisticsData::Instance().sessionAnalytics = &SessionAnalytics::Instance();
    StatisticsData::SendData(EventCode::Revive);
    StatisticsData::SendData(EventCode::UnLocakPlaneDouble);
    // Code 12 has no label, so it leaves a log line and no record. With the first call dropped as
    // well, four sends leave two records.
    StatisticsData::SendData(EventCode::DrawCard);
    std::vector<std::string> sent;
    for (const auto& r : AnalyticsSink::Instance().of(kGameAnalyticsSink, "ad_event"))
        sent.push_back(r.values[0].second);
    EXPECT_EQ(sent, (std::vector<std::string>{"********复活_AD", "****解锁双倍_AD"}));
    // Video results go to the analytics only, never to the native class.
    EXPECT_TRUE(native().empty());
    EXPECT_TRUE(logged(*s, "error: SendData: no label for video result 12"));
}

TEST_F(StatisticsDataTest, EveryStatisticHasItsLabel) {
    // The ids run from 1 to 19 without a gap. A new statistic needs a label as well, and this
    // range has to grow with it.
    for (int id = 1; id <= 19; ++id)
        EXPECT_EQ(StatisticsData::staEventNameDic().count(static_cast<StatisticsID>(id)), 1u) << id;
    EXPECT_EQ(StatisticsData::staEventNameDic().at(StatisticsID::CurMaxPlaneLevel), "最高飞机_统计");
    EXPECT_EQ(StatisticsData::staEventNameDic().at(StatisticsID::LuckTableHighestTimes),
              "抽到最高奖励时的次数_统计");
    EXPECT_EQ(StatisticsData::adEventNameDic().size(), 11u);
    EXPECT_EQ(StatisticsData::adEventNameDic().at(EventCode::AddSpeedEaring), "金币双倍加速_AD");
}

TEST_F(StatisticsDataTest, ASessionAnalyticsThatGoesAwayIsForgotten) {
    SessionAnalytics& sa = SessionAnalytics::Instance();
    StatisticsData::Instance().sessionAnalytics = &sa;
    sa.owner().destroy();
    // The pointer is checked one frame after destroy(). It must be null by then, since the send
    // below would otherwise go through a dead object.
    s->advance(1.0 / 60);
    EXPECT_EQ(StatisticsData::Instance().sessionAnalytics, nullptr);
    StatisticsData::SendData(EventCode::Revive);  // no fault
}

}  // namespace
}  // namespace vx
