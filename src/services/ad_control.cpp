#include "services/ad_control.h"

#include <climits>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "services/native_bridge.h"
#include "services/service_platform.h"
#include "services/statistics.h"

namespace vx {

namespace {

// A number outside this range, such as 14 for Quit, is not turned into an EventCode.
constexpr int kFirstEvent = 1, kLastEvent = 13;
// The native path only announces the placements that have an ad-event label.
constexpr int kLastLabelledEvent = 11;

}  // namespace

// The table is indexed by the enum's own number, with an empty entry at 0 to keep them aligned. A
// new location needs its name at the matching position and a higher upper bound in the check
// below.
std::string_view adLocationName(AdLocation location) {
    static constexpr std::string_view kNames[] = {"",
                                                  "Revive",
                                                  "AirDropFree",
                                                  "FastBuyFreeUp",
                                                  "ShopBuyForVedio",
                                                  "AddSpeedEaring",
                                                  "OffLineDouble",
                                                  "LoginSignIn",
                                                  "LucyWheel",
                                                  "SuccessReceiveMore",
                                                  "FreeTryHightPlane",
                                                  "UnLocakPlaneDouble",
                                                  "DrawCard",
                                                  "OpenAllCard",
                                                  "Quit"};
    const int n = static_cast<int>(location);
    return n >= 1 && n <= 14 ? kNames[n] : std::string_view{};
}

std::optional<int> parseDecimalInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Rejects a sign with no digits after it.
    if (text.empty()) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Stopping here keeps a long run of digits from overflowing v. The limit is one above
        // INT_MAX so that "-2147483648" gets through; the same digits without the minus are turned
        // down by the range check after the loop.
        if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// Only the first two non-empty pieces count: ",8,,1,x" reads as location 8 with success. Any
// second piece other than exactly "1" means failure, so "8,true" is a valid message about a video
// that did not pay out.
std::optional<NativeAdResult> parseNativeAdResult(std::string_view text) {
    std::string_view pieces[2];
    int count = 0;
    size_t start = 0;
    // start may equal the size, which is how a trailing comma ends: "8," yields one empty last
    // piece, which is dropped, and the count stays at 1.
    while (start <= text.size() && count < 2) {
        const size_t comma = text.find(',', start);
        const std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!piece.empty()) pieces[count++] = piece;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count < 2) return std::nullopt;
    const auto id = parseDecimalInt(pieces[0]);
    if (!id) return std::nullopt;
    return NativeAdResult{*id, pieces[1] == "1", std::string(pieces[0])};
}

AdControl& AdControl::Instance() {
    GameSession& s = GameSession::current();
    // An instance already published in the session is reused, so the object is created just for
    // the first caller.
    if (AdControl* c = s.published<AdControl>()) return *c;
    std::string name = ServicePlatform::Instance().settings.nativeReceiver;
    if (name.empty()) name = "AdControl";
    eng::SceneObject& o = s.world().create(name, &s.world().persistent());
    return o.add<AdControl>();
}

const std::shared_ptr<AdControl::EventBus>& AdControl::eventDic() {
    if (!mEventDic) mEventDic = EventBus::Create();
    return mEventDic;
}

void AdControl::ShowAd(AdLocation location) {
    const int n = static_cast<int>(location);
    Debugger::LogError("AdLocation " + std::string(adLocationName(location)) + " (" + std::to_string(n) +
                       ")");
    // The completion finds the ad front alive when the video ends, not the one of the moment it began.
    AdsManager::Instance().ShowRewardedAds([n] {
        // If no ad front is published by then, the completion does nothing: no event is raised and
        // no video is counted.
        if (AdControl* c = GameSession::current().published<AdControl>()) c->OnVideoAdsFinished(n);
    });
}

// The batch stays open until the function returns, so what the handlers store during Execute joins
// the same save as the video count. Location 14 still counts as a watched video and closes the tip
// but raises no event.
void AdControl::OnVideoAdsFinished(int location) {
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    countWatchedVideo();
    if (location >= kFirstEvent && location <= kLastEvent)
        eventDic()->Execute(static_cast<EventCode>(location), true);
    closeWaitingTip();
}

void AdControl::countWatchedVideo() {
    ServicePlatform& p = ServicePlatform::Instance();
    if (p.onVideoWatched) p.onVideoWatched();
}

void AdControl::closeWaitingTip() {
    Signal<>& hide = AdvertiseMgr::Instance().OnWaitingTipHideEvent;
    if (hide.size() > 0) hide();
}

// Shared first step of both video-result messages. An empty answer tells the caller to stop before
// it touches the counter, the bus or the tip.
std::optional<NativeAdResult> AdControl::readResult(std::string_view method, std::string_view result) {
    auto r = parseNativeAdResult(result);
    if (!r) {
        Debugger::LogError(std::string(method) + ": malformed message \"" + std::string(result) +
                           "\" ignored");
        return std::nullopt;
    }
    Debugger::Log("AndroidCallBcak cbID " + r->firstPiece + "isSuccess  " +
                  (r->isSuccess ? "True" : "False"));
    return r;
}

void AdControl::AndroidCallBack(std::string_view result) {
    const auto r = readResult("AndroidCallBack", result);
    if (!r) return;
    // A video that did not pay out is no watched video for the daily tasks.
    if (r->isSuccess) countWatchedVideo();
    // Failure is announced too, so a handler learns that it gets nothing: "8,0" calls the handler
    // of code 8 with false and counts no video.
    if (r->cbID >= kFirstEvent && r->cbID <= kLastEvent)
        eventDic()->Execute(static_cast<EventCode>(r->cbID), r->isSuccess);
    closeWaitingTip();
}

void AdControl::NativeToGame(std::string_view result) {
    const auto r = readResult("NativeToGame", result);
    if (!r) return;
    // The range is narrower than in AndroidCallBack: "12,1" counts a watched video and closes the
    // tip but raises no event and sends no statistics. For codes 1 to 11 the handlers run before
    // the video is counted.
    if (r->cbID >= kFirstEvent && r->cbID <= kLastLabelledEvent) {
        const auto code = static_cast<EventCode>(r->cbID);
        eventDic()->Execute(code, r->isSuccess);
        StatisticsData::SendData(code);
    }
    if (r->isSuccess) countWatchedVideo();
    closeWaitingTip();
}

// This message is a bare number, not a pair, and goes to its own signal. The event bus, the video
// count and the waiting tip are left alone.
void AdControl::SuccessPlayingVedioAD(std::string_view result) {
    const auto n = parseDecimalInt(result);
    if (!n) {
        Debugger::LogError("SuccessPlayingVedioAD: malformed message \"" + std::string(result) +
                           "\" ignored");
        return;
    }
    if (SuccessPlayingVedioEvent.size() > 0) SuccessPlayingVedioEvent(*n);
}

// The answer tells whether the method name is known. A malformed text for a known method is logged
// by that method and still gives true.
bool AdControl::ReceiveNativeMessage(std::string_view method, std::string_view text) {
    if (method == "AndroidCallBack")
        AndroidCallBack(text);
    else if (method == "NativeToGame")
        NativeToGame(text);
    else if (method == "SuccessPlayingVedioAD")
        SuccessPlayingVedioAD(text);
    else {
        Debugger::LogError("native message for an unknown method \"" + std::string(method) + "\" ignored");
        return false;
    }
    return true;
}

void AdControl::HideAd() { AndroidUtil::Instance().UtiMethodVoidNoParam("HideAd"); }

}  // namespace vx
