#include "services/native_bridge.h"

namespace vx {

namespace {

std::string argText(const NativeArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (const std::string* s = std::get_if<std::string>(&arg)) return "\"" + *s + "\"";
    return {};
}

}  // namespace

AndroidUtil::AndroidUtil() {
    Debugger::LogError(std::string(kNativeClass) + " is not available on this platform");
}

int AndroidUtil::invoke(std::string_view method, const NativeArg& arg) {
    NativeAnswer answer;
    if (object_) {
        answer = object_->call(method, arg);
    } else {
        // Say what was asked, so a desktop run shows every vibration and statistic it would have sent.
        const std::string a = argText(arg);
        answer.error = "no native object" + (a.empty() ? std::string() : " (argument " + a + ")");
    }
    if (answer.error) {
        Debugger::LogError(*answer.error + ", method:" + std::string(method));
        return 0;
    }
    return answer.value;
}

int AndroidUtil::OnExit() {
    Debugger::Log("ExitGame");
    return invoke("ExitGame", {});
}

void AndroidUtil::OnVibrate(int millisecond) { invoke("Vibrate", millisecond); }

void AndroidUtil::SendStatisticsData(int id) { invoke("SendStatisticsData", id); }

void AndroidUtil::SendStatisticsData(const std::string& param) { invoke("SendStatisticsData_params", param); }

void AndroidUtil::SendStatisticsDataLuck(const std::string& param) {
    invoke("SendStatisticsData_params_luck", param);
}

bool AndroidUtil::HideAD() { return invoke("HideAD", {}) == 1; }

void AndroidUtil::sendAD(int adId) { invoke("sendAD", adId); }

void AndroidUtil::UtiMethodVoidNoParam(const std::string& methodName) { invoke(methodName, {}); }

}  // namespace vx
