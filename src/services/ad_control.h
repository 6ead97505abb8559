#pragma once
// The ad front of the reward dialogs. A dialog registers its handler under its EventCode on `eventDic`
// while it is enabled, asks `ShowAd` for its placement, and its handler is called with true once the video
// has paid out. The same component receives the native side's text messages about videos.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/event_dictionary.h"
#include "core/published.h"
#include "core/signal.h"

namespace vx {

// A reward offer of the game; 1 to 13 announce their result under the EventCode of the same number.
enum class AdLocation : int {
    Revive = 1,
    AirDropFree = 2,
    FastBuyFreeUp = 3,
    ShopBuyForVedio = 4,
    AddSpeedEaring = 5,
    OffLineDouble = 6,
    LoginSignIn = 7,
    LucyWheel = 8,
    SuccessReceiveMore = 9,
    FreeTryHightPlane = 10,
    UnLocakPlaneDouble = 11,
    DrawCard = 12,
    OpenAllCard = 13,
    Quit = 14,
};

std::string_view adLocationName(AdLocation location);  // "Revive" ...; "" for a number that is none

// A video result as the native side sends it: "<ad location>,<1 for success>".
struct NativeAdResult {
    int cbID = 0;
    bool isSuccess = false;
    std::string firstPiece;  // as written, for the log
};

// A decimal integer: an optional sign and digits, nothing else, within the range of int.
std::optional<int> parseDecimalInt(std::string_view text);
// Splits at commas, dropping empty pieces; fewer than two pieces or a first piece that is not a decimal
// integer gives nothing.
std::optional<NativeAdResult> parseNativeAdResult(std::string_view text);

class AdControl final : public Published<AdControl> {
public:
    using EventBus = EventDictionary<EventCode, bool>;

    // The component, created on first use under the objects kept across scenes and named as the native
    // side expects (a setting).
    static AdControl& Instance();

    // Created on first use.
    const std::shared_ptr<EventBus>& eventDic();

    // Requests a rewarded video for `location`; the outcome arrives through `eventDic`.
    void ShowAd(AdLocation location);
    // The completion step of a paid-out video.
    void OnVideoAdsFinished(int location);

    // Text messages from the native side.
    void AndroidCallBack(std::string_view result);
    void NativeToGame(std::string_view result);
    void SuccessPlayingVedioAD(std::string_view result);
    // Delivers a native message by its method name; false (logged) for a method that is not one of them.
    bool ReceiveNativeMessage(std::string_view method, std::string_view text);

    // Asks the native bridge's "HideAd".
    void HideAd();

    Signal<int> SuccessPlayingVedioEvent;

private:
    // Parses a video result and logs it; nothing for a malformed message (logged, rejected whole).
    std::optional<NativeAdResult> readResult(std::string_view method, std::string_view result);
    void countWatchedVideo();
    void closeWaitingTip();

    std::shared_ptr<EventBus> mEventDic;
};

}  // namespace vx
