#include "services/native_bridge.h"

#include "core/game_session.h"
#include "services/analytics_sdks.h"
#include "services/analytics_sink.h"
#include "services/service_platform.h"

namespace vx {

AndroidUtil& AndroidUtil::Instance() { return GameSession::current().manager<AndroidUtil>(); }

namespace {

// The prefix covers the plain method and its "_params" and "_params_luck" forms, so all three
// reach the sink.
bool isStatistic(std::string_view method) { return method.starts_with("SendStatisticsData"); }

}  // namespace

// A call without an argument gives an empty text, the same as an empty string argument does.
std::string nativeArgText(const NativeArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
    return {};
}

// ---- DesktopNativeBridge ----

std::optional<std::string> DesktopNativeBridge::open(std::string_view className) {
    return std::string(className) + " is not available on this platform";
}

NativeAnswer DesktopNativeBridge::call(std::string_view method, const NativeArg& arg) {
    calls_.push_back({std::string(method), arg});
    // Call 1001 pushes out call 1, so the record stays at 1000 entries however long the run. The
    // lists drawn from it below reach back no further.
    if (calls_.size() > kRecentCalls) calls_.pop_front();
    const std::string text = nativeArgText(arg);
    if (isStatistic(method)) AnalyticsSink::Instance().report(kNativeSink, method, {{"param", text}});
    // The answer a device without the class gives; the argument goes into the message so that the log
    // shows what was asked.
    return {0, "no native object" + (text.empty() ? std::string() : " (argument " + text + ")")};
}

std::vector<int> DesktopNativeBridge::vibrations() const {
    std::vector<int> out;
    for (const auto& c : calls_)
        if (c.method == "Vibrate")
            if (const int* ms = std::get_if<int>(&c.arg)) out.push_back(*ms);
    return out;
}

std::vector<std::string> DesktopNativeBridge::statistics() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (isStatistic(c.method)) out.push_back(c.method + " " + nativeArgText(c.arg));
    return out;
}

// ---- AndroidUtil ----

AndroidUtil::AndroidUtil() { setBridge(std::make_unique<DesktopNativeBridge>()); }

// The bridge must not be null, since it is used at once. Replacing it destroys the previous one
// and whatever it had recorded.
void AndroidUtil::setBridge(std::unique_ptr<NativeBridge> bridge) {
    bridge_ = std::move(bridge);
    const auto error = bridge_->open(kNativeClass);
    opened_ = !error;
    // Only the message: later calls say for themselves which method failed.
    if (error) logFailure(*error);
}

// Needs bridge_ to be set, because the bridge itself decides whether a failure counts as an error.
void AndroidUtil::logFailure(const std::string& line) const {
    if (bridge_->standIn())
        Debugger::Log(line);
    else
        Debugger::LogError(line);
}

// The call is made even when opening the class failed; opened_ is not consulted. A caller cannot
// tell a failure from a real answer of 0. On the desktop, sendAD(5) logs "no native object
// (argument 5), method:sendAD".
int AndroidUtil::invoke(std::string_view method, const NativeArg& arg) {
    const NativeAnswer answer = bridge_->call(method, arg);
    if (answer.error) {
        logFailure(*answer.error + ", method:" + std::string(method));
        return 0;
    }
    return answer.value;
}

int AndroidUtil::OnExit() {
    Debugger::Log("ExitGame");
    return invoke("ExitGame", {});
}

void AndroidUtil::OnVibrate(int millisecond) {
    // The switch is tested before the bridge is asked, so a suppressed vibration does not appear
    // in the desktop record either.
    if (!ServicePlatform::Instance().vibrationOn()) return;
    invoke("Vibrate", millisecond);
}

void AndroidUtil::SendStatisticsData(int id) { invoke("SendStatisticsData", id); }

void AndroidUtil::SendStatisticsData(const std::string& param) { invoke("SendStatisticsData_params", param); }

void AndroidUtil::SendStatisticsDataLuck(const std::string& param) {
    invoke("SendStatisticsData_params_luck", param);
}

// A failed call yields 0 and therefore reads as false.
bool AndroidUtil::HideAD() { return invoke("HideAD", {}) == 1; }

void AndroidUtil::sendAD(int adId) { invoke("sendAD", adId); }

void AndroidUtil::UtiMethodVoidNoParam(const std::string& methodName) { invoke(methodName, {}); }

}  // namespace vx
