#include "progression/sign_in_mgr.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/game_session.h"
#include "core/save_ranges.h"
#include "engine/time/wall_clock.h"

namespace vx {

SignInMgr& SignInMgr::Instance() { return GameSession::current().manager<SignInMgr>(); }

namespace {

// A time that lies before any day the game can observe: the mark of "no day change seen yet".
double earliest() { return static_cast<double>(eng::civilFromFields(1, 1, 1, 0, 0, 0)); }

int64_t dayNumber(double civilSeconds) { return static_cast<int64_t>(std::floor(civilSeconds / 86400.0)); }

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The text under `key` ("" when absent), or nothing when it is stored under another kind: the store has
// logged that, and the entry is left alone.
std::optional<std::string> storedText(const eng::PrefsStore& prefs, std::string_view key) {
    static constexpr std::string_view kOtherKind = "\x01";
    std::string text = prefs.getString(key, kOtherKind);
    if (text != kOtherKind) return text;
    if (prefs.hasKey(key)) return std::nullopt;
    return std::string();
}

std::vector<std::string_view> splitComma(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find(',', i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view piece = text.substr(i, j - i);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (!piece.empty()) out.push_back(piece);
        i = j + 1;
    }
    return out;
}

}  // namespace

void SignInMgr::InitData() {
    eng::PrefsStore& prefs = GameSession::current().prefs();
    const auto timeText = storedText(prefs, Key_Vantorix_SignInTime);
    std::optional<double> last;
    if (timeText && timeText->empty()) {
        prefs.setString(Key_Vantorix_SignInTime, eng::formatDateTime(earliest()));
        // A first start writes the fresh record. A record that is already there is kept: losing only the
        // time must not send a player back to day 1.
        if (!prefs.hasKey(Key_Vantorix_SignInRecord)) {
            _days = 1;
            SaveData();
        }
        last = earliest();
    } else {
        const double now = GameSession::current().clock().now();
        if (timeText) last = eng::parseDateTime(*timeText);
        if (!last) {
            // A damaged time (or one of another kind, which the store has logged) is taken as today's, and
            // today's stored in its place: it must not open the next day's prize at once, and the cycle
            // moves on tomorrow.
            if (timeText)
                Debugger::LogError(std::string(Key_Vantorix_SignInTime) + " holds \"" + *timeText +
                                   "\", not a date; taken as today");
            last = now;
            prefs.setString(Key_Vantorix_SignInTime, eng::formatDateTime(now));
        } else if (const double capped = capStoredTime(Key_Vantorix_SignInTime, *last, now);
                   capped != *last) {
            last = capped;
            prefs.setString(Key_Vantorix_SignInTime, eng::formatDateTime(capped));
        }
    }

    readRecord();
    const bool newDay = CompareToLastTime(*last);
    if (newDay && isGet) {
        isGet = false;
        _days = _days + 1 > kCycleDays ? 1 : _days + 1;
        SaveData();
    }
}

void SignInMgr::readRecord() {
    const std::string text = GameSession::current().prefs().getString(Key_Vantorix_SignInRecord, "1,False");
    const auto pieces = splitComma(text);
    bool bad = pieces.size() != 2;
    _days = 1;
    isGet = false;
    if (!pieces.empty()) {
        auto day = Common::ParseInt32(pieces[0]);
        if (day && *day >= 1 && *day <= kCycleDays)
            _days = *day;
        else
            bad = true;
    }
    if (pieces.size() >= 2) {
        if (equalsNoCase(pieces[1], "true"))
            isGet = true;
        else if (!equalsNoCase(pieces[1], "false"))
            bad = true;
    }
    if (bad)
        Debugger::LogError(std::string(Key_Vantorix_SignInRecord) + " holds \"" + text + "\"; reading day " +
                           std::to_string(_days) + (isGet ? ", taken" : ", not taken"));
}

bool SignInMgr::CompareToLastTime(double last) {
    const double now = GameSession::current().clock().now();
    // Only a later calendar date is a new day. With the clock set back the stored date stays ahead, so
    // setting it forward again cannot pay the same day twice.
    if (dayNumber(now) <= dayNumber(last)) return false;
    GameSession::current().prefs().setString(Key_Vantorix_SignInTime, eng::formatDateTime(now));
    return true;
}

int SignInMgr::DayJewels(int day) {
    return day >= 1 && day <= kCycleDays ? kDayJewels[static_cast<size_t>(day - 1)] : 0;
}

Reward SignInMgr::Claim(int multiple) {
    if (isGet) return Reward::refused(Refusal::AlreadyClaimed);
    const int amount = DayJewels(_days);
    Debugger::Log("number : " + std::to_string(amount));
    Reward r;
    auto tx = GameSession::current().prefs().batch();  // the gems and the taken day in one save
    r.pay(CurrencyType::Jewel, static_cast<int64_t>(multiple) * amount);
    markClaimed();
    return r;
}

void SignInMgr::markClaimed() {
    isGet = true;
    SaveData();
}

void SignInMgr::SaveData() {
    GameSession::current().prefs().setString(Key_Vantorix_SignInRecord,
                                             std::to_string(_days) + "," + (isGet ? "True" : "False"));
}

}  // namespace vx
