// Native messages about videos must never fault, and a message is either delivered whole or not at all:
// the parser accepts exactly the texts with two non-empty comma pieces whose first is a decimal integer
// that fits an int (an optional sign, then digits; leading zeros are fine, "0007" is 7), and the ad front
// then delivers, counts and closes the waiting tip once, or does nothing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/event_dictionary.h"
#include "core/game_session.h"
#include "services/ad_control.h"
#include "services/advertise_mgr.h"
#include "services/service_platform.h"

namespace {

// The pieces the parser should see: split at commas, empty ones dropped.
bool wellFormed(std::string_view text, int& id, bool& success) {
    std::string_view pieces[2];
    int n = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size() && n < 2; ++i) {
        if (i == text.size() || text[i] == ',') {
            if (i > start) pieces[n++] = text.substr(start, i - start);
            start = i + 1;
        }
    }
    if (n < 2) return false;
    std::string_view d = pieces[0];
    bool negative = false;
    if (d.front() == '+' || d.front() == '-') {
        negative = d.front() == '-';
        d.remove_prefix(1);
    }
    if (d.empty()) return false;
    long long v = 0;
    for (char c : d) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > INT64_MAX / 100) return false;  // far past any int; stops before the sum can overflow
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    id = static_cast<int>(v);
    success = pieces[1] == "1";
    return true;
}

}  // namespace

// One session for every input: the counters are reset per message.
struct Harness {
    std::unique_ptr<vx::GameSession> session = vx::GameSession::forTests();
    int counted = 0, closed = 0, delivered = 0, deliveredAs = 0;
    vx::Subscription tip;
    std::vector<vx::ScopedEvent<vx::EventCode, bool>> dialogs;

    Harness() {
        session->isDebug = false;
        vx::ServicePlatform::Instance().onVideoWatched = [this] { ++counted; };
        tip = vx::AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([this] { ++closed; });
        for (int code = 1; code <= 13; ++code)
            dialogs.emplace_back(vx::AdControl::Instance().eventDic(), static_cast<vx::EventCode>(code),
                                 vx::Callback<bool>([this, code](bool ok) {
                                     ++delivered;
                                     deliveredAs = ok ? code : -code;
                                 }));
    }
    void reset() {
        counted = closed = delivered = deliveredAs = 0;
        session->recentLog.clear();
    }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    h.reset();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vx::AdControl& ad = vx::AdControl::Instance();

    int id = 0;
    bool success = false;
    const bool ok = wellFormed(text, id, success);
    const auto parsed = vx::parseNativeAdResult(text);
    if (parsed.has_value() != ok) std::abort();
    if (ok && (parsed->cbID != id || parsed->isSuccess != success)) std::abort();

    ad.AndroidCallBack(text);
    const bool known = ok && id >= 1 && id <= 13;
    if (h.delivered != (known ? 1 : 0)) std::abort();
    if (known && h.deliveredAs != (success ? id : -id)) std::abort();
    if (h.closed != (ok ? 1 : 0) || h.counted != (ok && success ? 1 : 0)) std::abort();

    ad.NativeToGame(text);
    ad.SuccessPlayingVedioAD(text);
    ad.ReceiveNativeMessage(text, text);
    return 0;
}
