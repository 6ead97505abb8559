#pragma once
// The game's own native class, reached by method name. On a device that has the class, a platform layer
// attaches it; everywhere else (the desktop, tests) the calls answer as a device without it would: the
// call is logged and yields its default (0 for integer answers).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/game_session.h"

namespace vx {

// One argument of a native call: none, an integer or a text.
using NativeArg = std::variant<std::monostate, int, std::string>;

// The answer of a native call: an integer (0 for methods without one), or the error the bridge raised.
struct NativeAnswer {
    int value = 0;
    std::optional<std::string> error;
};

// An instance of the native class.
class NativeObject {
public:
    virtual ~NativeObject() = default;
    virtual NativeAnswer call(std::string_view method, const NativeArg& arg) = 0;
};

class AndroidUtil : public Manager {
public:
    static AndroidUtil& Instance() { return GameSession::current().manager<AndroidUtil>(); }

    static constexpr std::string_view kNativeClass = "com.util.UtilAPI";

    // Opens the native class; this build has none, so the wrapper starts without an object (logged).
    AndroidUtil();

    // Gives the wrapper the native object (a platform that has the class, or a test).
    void attach(std::unique_ptr<NativeObject> object) { object_ = std::move(object); }
    bool hasNativeObject() const { return object_ != nullptr; }

    // "ExitGame": 1 when the native side leaves the game itself. Logs "ExitGame" first.
    int OnExit();
    // "Vibrate" for `millisecond` ms.
    void OnVibrate(int millisecond);
    // "SendStatisticsData" with a statistic number; the answer is ignored.
    void SendStatisticsData(int id);
    // "SendStatisticsData_params" with "<id>,<value>".
    void SendStatisticsData(const std::string& param);
    // "SendStatisticsData_params_luck" with "<id>,<count>".
    void SendStatisticsDataLuck(const std::string& param);
    // "HideAD": true exactly when the answer is 1.
    bool HideAD();
    // "sendAD" with an ad location; the native side answers through the ad front's callback.
    void sendAD(int adId);
    // Any method without argument or answer ("HideAd").
    void UtiMethodVoidNoParam(const std::string& methodName);

private:
    // Every call is guarded: an error is logged as "<message>, method:<name>" and yields 0.
    int invoke(std::string_view method, const NativeArg& arg);

    std::unique_ptr<NativeObject> object_;
};

}  // namespace vx
