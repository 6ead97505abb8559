#include "services/native_bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "services/statistics.h"

namespace vx {
namespace {

// The native class of a device: records every call and answers what it is told to.
struct FakeNative final : NativeObject {
    struct Call {
        std::string method;
        NativeArg arg;
    };
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
    int answer = 0;
    std::optional<std::string> error;

    NativeAnswer call(std::string_view method, const NativeArg& arg) override {
        calls->push_back({std::string(method), arg});
        return {answer, error};
    }
};

bool logged(const GameSession& s, const std::string& line) {
    for (const auto& l : s.recentLog)
        if (l == line) return true;
    return false;
}

TEST(AndroidUtilTest, WithoutTheNativeClassEveryCallLogsAndYieldsItsDefault) {
    auto s = GameSession::forTests();
    AndroidUtil& u = AndroidUtil::Instance();
    EXPECT_FALSE(u.hasNativeObject());
    EXPECT_EQ(u.OnExit(), 0);
    EXPECT_FALSE(u.HideAD());
    u.OnVibrate(30);
    EXPECT_TRUE(logged(*s, "ExitGame"));
    EXPECT_TRUE(logged(*s, "error: no native object, method:ExitGame"));
    EXPECT_TRUE(logged(*s, "error: no native object, method:HideAD"));
    EXPECT_TRUE(logged(*s, "error: no native object (argument 30), method:Vibrate"));
}

TEST(AndroidUtilTest, CallsGoToTheNativeObjectByMethodName) {
    auto s = GameSession::forTests();
    auto fake = std::make_unique<FakeNative>();
    auto calls = fake->calls;
    FakeNative* native = fake.get();
    AndroidUtil& u = AndroidUtil::Instance();
    u.attach(std::move(fake));

    native->answer = 1;
    EXPECT_EQ(u.OnExit(), 1);
    EXPECT_TRUE(u.HideAD());
    native->answer = 2;
    EXPECT_FALSE(u.HideAD());  // only 1 means hidden
    u.sendAD(7);
    u.UtiMethodVoidNoParam("HideAd");
    u.SendStatisticsDataLuck("19,3");

    ASSERT_EQ(calls->size(), 6u);
    EXPECT_EQ((*calls)[0].method, "ExitGame");
    EXPECT_EQ((*calls)[3].method, "sendAD");
    EXPECT_EQ(std::get<int>((*calls)[3].arg), 7);
    EXPECT_EQ((*calls)[4].method, "HideAd");
    EXPECT_EQ((*calls)[5].method, "SendStatisticsData_params_luck");
    EXPECT_EQ(std::get<std::string>((*calls)[5].arg), "19,3");
}

TEST(AndroidUtilTest, ABridgeErrorIsLoggedWithTheMethodAndYieldsZero) {
    auto s = GameSession::forTests();
    auto fake = std::make_unique<FakeNative>();
    fake->answer = 1;
    fake->error = "java.lang.NoSuchMethodError";
    AndroidUtil::Instance().attach(std::move(fake));
    EXPECT_EQ(AndroidUtil::Instance().OnExit(), 0);
    EXPECT_TRUE(logged(*s, "error: java.lang.NoSuchMethodError, method:ExitGame"));
}

class StatisticsDataTest : public ::testing::Test {
protected:
    StatisticsDataTest() {
        auto fake = std::make_unique<FakeNative>();
        calls = fake->calls;
        AndroidUtil::Instance().attach(std::move(fake));
    }
    std::unique_ptr<GameSession> s = GameSession::forTests();
    std::shared_ptr<std::vector<FakeNative::Call>> calls;
};

TEST_F(StatisticsDataTest, StatisticsReachTheNativeClassInTheirForms) {
    StatisticsData::SendData(StatisticsID::EndFighting);
    StatisticsData::SendData(StatisticsID::CurMaxLevel, 15);
    StatisticsData::SendDataLuck(StatisticsID::LuckTableHighestTimes, 3);

    ASSERT_EQ(calls->size(), 3u);
    EXPECT_EQ((*calls)[0].method, "SendStatisticsData");
    EXPECT_EQ(std::get<int>((*calls)[0].arg), 4);
    EXPECT_EQ((*calls)[1].method, "SendStatisticsData_params");
    EXPECT_EQ(std::get<std::string>((*calls)[1].arg), "2,15");
    EXPECT_EQ((*calls)[2].method, "SendStatisticsData_params_luck");
    EXPECT_EQ(std::get<std::string>((*calls)[2].arg), "19,3");
    EXPECT_TRUE(logged(*s, "error: StatisticsID4"));
    EXPECT_TRUE(logged(*s, "error: StatisticsID19,3"));
}

TEST_F(StatisticsDataTest, VideoResultsCarryTheirLabelAndUnlabelledOnesSendNothing) {
    std::vector<std::string> sent;
    StatisticsData::Instance().sessionAdEvent = [&](std::string_view name, std::string_view) {
        sent.emplace_back(name);
    };
    StatisticsData::SendData(EventCode::Revive);
    StatisticsData::SendData(EventCode::UnLocakPlaneDouble);
    StatisticsData::SendData(EventCode::DrawCard);
    EXPECT_EQ(sent, (std::vector<std::string>{"********复活_AD", "****解锁双倍_AD"}));
    EXPECT_TRUE(calls->empty());
}

TEST_F(StatisticsDataTest, EveryStatisticHasItsLabel) {
    for (int id = 1; id <= 19; ++id)
        EXPECT_EQ(StatisticsData::staEventNameDic().count(static_cast<StatisticsID>(id)), 1u) << id;
    EXPECT_EQ(StatisticsData::staEventNameDic().at(StatisticsID::CurMaxPlaneLevel), "最高飞机_统计");
}

}  // namespace
}  // namespace vx
