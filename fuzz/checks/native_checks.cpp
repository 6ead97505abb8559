// Native messages about videos must never fault, and a message is either delivered whole or not at all:
// the parser accepts exactly the texts with two non-empty comma pieces whose first is a decimal integer
// that fits an int (an optional sign, then digits; leading zeros are fine, "0007" is 7), and the ad front
// then delivers, counts and closes the waiting tip once, or does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "checks/fuzz_checks.h"
#include "core/event_dictionary.h"
#include "core/game_session.h"
#include "services/ad_control.h"
#include "services/advertise_mgr.h"
#include "services/service_platform.h"

namespace vx::fuzz {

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

// One session for every input: the counters are reset per message.
struct Harness {
    std::unique_ptr<GameSession> session = GameSession::forTests();
    int counted = 0, closed = 0, delivered = 0, deliveredAs = 0;
    Subscription tip;
    std::vector<ScopedEvent<EventCode, bool>> dialogs;

    Harness() {
        session->isDebug = false;
        ServicePlatform::Instance().onVideoWatched = [this] { ++counted; };
        tip = AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([this] { ++closed; });
        for (int code = 1; code <= 13; ++code)
            dialogs.emplace_back(AdControl::Instance().eventDic(), static_cast<EventCode>(code),
                                 Callback<bool>([this, code](bool ok) {
                                     ++delivered;
                                     deliveredAs = ok ? code : -code;
                                 }));
    }
    void reset() {
        counted = closed = delivered = deliveredAs = 0;
        session->recentLog.clear();
    }
};

}  // namespace

std::string checkNativeMessage(std::string_view text) {
    static Harness h;
    h.reset();
    AdControl& ad = AdControl::Instance();

    int id = 0;
    bool success = false;
    const bool ok = wellFormed(text, id, success);
    const auto parsed = parseNativeAdResult(text);
    if (parsed.has_value() != ok)
        return ok ? "a well-formed message was refused" : "a malformed message was taken";
    if (ok && (parsed->cbID != id || parsed->isSuccess != success)) return "a message read as another";

    ad.AndroidCallBack(text);
    const bool known = ok && id >= 1 && id <= 13;
    if (h.delivered != (known ? 1 : 0)) return "a video result delivered other than once";
    if (known && h.deliveredAs != (success ? id : -id))
        return "a video result delivered to the wrong placement";
    if (h.closed != (ok ? 1 : 0) || h.counted != (ok && success ? 1 : 0))
        return "the waiting tip or the watched count moved wrongly";

    ad.NativeToGame(text);
    ad.SuccessPlayingVedioAD(text);
    ad.ReceiveNativeMessage(text, text);
    return "";
}

}  // namespace vx::fuzz
