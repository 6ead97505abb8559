#pragma once
// The game's own native class, reached by method name through the platform's bridge. `AndroidUtil` is the
// one game-side wrapper; a `NativeBridge` is what the platform offers. On the desktop the bridge answers
// as a device without the class would: opening it fails, and every call fails and yields its default. It
// also keeps a record of what it was asked (vibrations, statistics), and hands the statistics to the
// analytics sink, so a desktop run shows everything the native side would have received.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/manager.h"

namespace vx {

// One argument of a native call: none, an integer or a text.
using NativeArg = std::variant<std::monostate, int, std::string>;
std::string nativeArgText(const NativeArg& arg);

// The answer of a native call: an integer (0 for methods without one), or the error the bridge raised.
struct NativeAnswer {
    int value = 0;
    std::optional<std::string> error;
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    // Opens `className`, calls its static "Instance" and keeps the object; the error's message on failure.
    virtual std::optional<std::string> open(std::string_view className) = 0;
    // An instance call on the kept object; without one, an error.
    virtual NativeAnswer call(std::string_view method, const NativeArg& arg) = 0;
    // A stand-in for a platform that has no native class: its failures are expected, not errors.
    virtual bool standIn() const { return false; }
};

struct NativeCall {
    std::string method;
    NativeArg arg;
};

class DesktopNativeBridge final : public NativeBridge {
public:
    std::optional<std::string> open(std::string_view className) override;
    NativeAnswer call(std::string_view method, const NativeArg& arg) override;
    bool standIn() const override { return true; }

    // The most recent calls, oldest first: a day of play makes hundreds of thousands.
    static constexpr size_t kRecentCalls = 1000;
    const std::deque<NativeCall>& calls() const { return calls_; }
    std::vector<int> vibrations() const;          // milliseconds, in order
    std::vector<std::string> statistics() const;  // "<method> <argument>", in order

private:
    std::deque<NativeCall> calls_;
};

class AndroidUtil : public Manager {
public:
    static AndroidUtil& Instance();

    static constexpr std::string_view kNativeClass = "com.util.UtilAPI";

    // Opens the native class through the desktop bridge.
    AndroidUtil();
    // Another bridge (a platform that has one, or a test); the class is opened through it at once.
    void setBridge(std::unique_ptr<NativeBridge> bridge);
    bool hasNativeObject() const { return opened_; }
    // The desktop bridge's record, when that is the bridge in use.
    const DesktopNativeBridge* desktopBridge() const {
        return dynamic_cast<const DesktopNativeBridge*>(bridge_.get());
    }

    // "ExitGame": 1 when the native side leaves the game itself. Logs "ExitGame" first.
    int OnExit();
    // "Vibrate" for `millisecond` ms, only while the player's vibration switch is on (ServicePlatform).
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
    // A real bridge's failure is an error; the desktop stand-in's is what it is there to say.
    void logFailure(const std::string& line) const;

    std::unique_ptr<NativeBridge> bridge_;
    bool opened_ = false;
};

}  // namespace vx
