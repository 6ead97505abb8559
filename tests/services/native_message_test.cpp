// Text messages from the native side about videos.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/ad_control.h"
#include "services/advertise_mgr.h"
#include "services/analytics_sdks.h"
#include "services/analytics_sink.h"
#include "services/session_analytics.h"
#include "services/statistics.h"
#include "services_fixture.h"

namespace vx {
namespace {

using test::logged;
using test::ServicesSession;

// The text is split at commas and empty pieces are dropped, after which at least two must remain.
// The first has to be an int from end to end, sign allowed; the second means success only if it is
// exactly "1". Further pieces are ignored.
TEST(NativeMessageParseTest, PiecesAndNumbers) {
    struct Case {
        const char* text;
        std::optional<int> id;
        bool success;
    };
    // Dropping empty pieces cuts both ways: ",,6,,1," still yields 6 and 1, but "6," is left with
    // one piece and is rejected. 2147483647 is the largest int; one more is refused, not wrapped.
    const Case cases[] = {
        {"6,1", 6, true},
        {"6,0", 6, false},
        {",,6,,1,", 6, true},  // empty pieces are dropped
        {"6,1,junk", 6, true},
        {"6,11", 6, false},
        {"6,true", 6, false},  // only "1" is success
        {"-3,1", -3, true},
        {"+7,1", 7, true},
        {"2147483647,1", 2147483647, true},
        {"6", std::nullopt, false},
        {"", std::nullopt, false},
        {",,,", std::nullopt, false},
        {"6,", std::nullopt, false},
        {"x,1", std::nullopt, false},
        {"6x,1", std::nullopt, false},
        {" 6,1", std::nullopt, false},
        {"2147483648,1", std::nullopt, false},
        {"-,1", std::nullopt, false},
        {"0x6,1", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const auto r = parseNativeAdResult(c.text);
        ASSERT_EQ(r.has_value(), c.id.has_value()) << c.text;
        // Both sides agree that there is no result, so there is nothing further to compare.
        if (!r) continue;
        EXPECT_EQ(r->cbID, *c.id) << c.text;
        EXPECT_EQ(r->isSuccess, c.success) << c.text;
    }
}

class NativeMessageTest : public ::testing::Test {
protected:
    // Listens to codes 1 to 13, so that a result raised under the wrong code shows up in got as
    // well.
    NativeMessageTest() {
        for (int code = 1; code <= 13; ++code)
            dialogs.emplace_back(AdControl::Instance().eventDic(), static_cast<EventCode>(code),
                                 Callback<bool>([this, code](bool ok) {
                                     // The code is captured by value, as the loop variable is gone
                                     // by the time an event arrives.
                                     got.push_back({code, ok});
                                 }));
        tip = AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([this] { ++tipClosed; });
        // Without this StatisticsData drops the video results, and adEvents() would stay empty.
        StatisticsData::Instance().sessionAnalytics = &SessionAnalytics::Instance();
    }
    AdControl& ad() { return AdControl::Instance(); }
    std::vector<std::string> adEvents() const {
        std::vector<std::string> out;
        for (const auto& r : AnalyticsSink::Instance().of(kGameAnalyticsSink, "ad_event"))
            out.push_back(r.values[0].second);
        return out;
    }

    // Declared first: the session exists before the constructor body uses the singletons, and it
    // outlives the subscriptions below.
    ServicesSession env;
    std::vector<ScopedEvent<EventCode, bool>> dialogs;
    std::vector<std::pair<int, bool>> got;
    int tipClosed = 0;
    Subscription tip;
};

TEST_F(NativeMessageTest, AndroidCallBackDeliversTheResultUnderItsCode) {
    ad().AndroidCallBack("3,1");
    ad().AndroidCallBack("13,0");
    EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{3, true}, {13, false}}));
    EXPECT_EQ(env.videosWatched, 1);  // the failed video is no watched video
    // The waiting tip closes for a failed video as well as for a successful one.
    EXPECT_EQ(tipClosed, 2);
    EXPECT_TRUE(logged(*env.session, "AndroidCallBcak cbID 3isSuccess  True"));
    EXPECT_TRUE(logged(*env.session, "AndroidCallBcak cbID 13isSuccess  False"));
}

// Codes outside 1 to 13, zero and negative ones included, are well-formed messages. All four
// report success, so each counts as a watched video and closes the tip, though no listener hears
// them.
TEST_F(NativeMessageTest, UnknownCodesAreCountedButReachNoDialog) {
    ad().AndroidCallBack("14,1");
    ad().AndroidCallBack("99,1");
    ad().AndroidCallBack("0,1");
    ad().NativeToGame("-5,1");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(env.videosWatched, 4);
    EXPECT_EQ(tipClosed, 4);
}

TEST_F(NativeMessageTest, NativeToGameAnnouncesOnlyTheLabelledCodes) {
    ad().NativeToGame("1,1");
    ad().NativeToGame("11,0");
    ad().NativeToGame("12,1");  // no label: not announced, but still a watched video
    EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{1, true}, {11, false}}));
    // The failed video under code 11 is reported too: the label depends on the code, not on
    // success.
    EXPECT_EQ(adEvents(), (std::vector<std::string>{"********复活_AD", "****解锁双倍_AD"}));
    // Codes 1 and 12 succeeded and 11 did not.
    EXPECT_EQ(env.videosWatched, 2);
    EXPECT_EQ(tipClosed, 3);
}

TEST_F(NativeMessageTest, AMalformedMessageIsRejectedWhole) {
    // Each text goes through both entry points. "6.0,1" fails because the number must fill its
    // whole piece, and "99999999999,1" because it does not fit an int. A rejected message must not
    // even close the waiting tip.
    for (const char* bad : {"", "6", "6,", ",,", "x,1", "6.0,1", "99999999999,1"}) {
        ad().AndroidCallBack(bad);
        ad().NativeToGame(bad);
    }
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(env.videosWatched, 0);
    EXPECT_EQ(tipClosed, 0);
    EXPECT_TRUE(adEvents().empty());
    EXPECT_TRUE(logged(*env.session, "error: AndroidCallBack: malformed message \"6\" ignored"));
}

TEST_F(NativeMessageTest, SuccessPlayingVedioADHandsOnTheNumber) {
    std::vector<int> heard;
    Subscription s = ad().SuccessPlayingVedioEvent.subscribe([&](int n) { heard.push_back(n); });
    ad().SuccessPlayingVedioAD("42");
    // This message is one bare number, not a pair, so "4,2" is dropped just as the empty text is.
    ad().SuccessPlayingVedioAD("4,2");
    ad().SuccessPlayingVedioAD("");
    EXPECT_EQ(heard, std::vector<int>{42});
    EXPECT_TRUE(got.empty());
}

TEST_F(NativeMessageTest, MessagesAreRoutedByMethodName) {
    EXPECT_TRUE(ad().ReceiveNativeMessage("AndroidCallBack", "2,1"));
    EXPECT_TRUE(ad().ReceiveNativeMessage("NativeToGame", "4,1"));
    // The method name is case-sensitive. An unknown one returns false, and its result for code 5
    // is not delivered.
    EXPECT_FALSE(ad().ReceiveNativeMessage("androidcallback", "5,1"));
    EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{2, true}, {4, true}}));
}

TEST_F(NativeMessageTest, TheReceiverIsNamedAsTheSettingsSay) {
    // The fixture's own AdControl already exists under its name, so a second session is needed.
    // The setting is changed there before the first AdControl::Instance(), in time for the new
    // object to take its name from it.
    ServicesSession other;
    ServicePlatform::Instance().settings.nativeReceiver = "VideoReceiver";
    AdControl& c = AdControl::Instance();
    EXPECT_EQ(c.owner().name(), "VideoReceiver");
    EXPECT_EQ(other.session->world().find("VideoReceiver"), &c.owner());
}

}  // namespace
}  // namespace vx
