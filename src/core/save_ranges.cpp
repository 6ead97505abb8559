#include "core/save_ranges.h"

#include <charconv>
#include <limits>
#include <string>

#include "core/count_limits.h"
#include "core/game_session.h"
#include "engine/store/pref_text.h"

namespace vx {

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kTopPlane = 40;  // plane levels run 1..40

// Each range is what the game itself can write, so anything outside it came from elsewhere.
constexpr StoredRange kRanges[] = {
    {"Key_Corvane_FirstEnterGame", 0, 1},
    // Currencies: never below zero nor above their ceiling; keys stop at three.
    {"Key_Vantorix_GoldNumber", 0, kMaxCount, false, true},
    {"Key_Vantorix_JewelNumber", 0, kMaxCount, false, true},
    {"Key_Vantorix_BoxKeyNumber", 0, 3},
    {"Key_Vantorix_CurPlaneLevel", 1, kTopPlane},
    {"Key_Vantorix_MaxUnlockPlaneLevel", 1, kTopPlane},
    {"Key_Vantorix_PayNumber", 0, kInt32Max, true},
    // Open slots: twelve at most (small boards serve the tutorial's tests and the test build).
    {"Key_Corvane_CurVacancyNum", 1, 12},
    // A slot: 0 empty, n a plane of level n, -n a crate holding one.
    {"Key_Vantorix_MergeInfo", -kTopPlane, kTopPlane, true},
    // Boost seconds: a boost that ran out keeps the last frame's bit below zero. The speed-up stops at
    // its cap; the five-fold boost has none, and a week of it is far beyond any number of prizes.
    {"Key_OnLineAddSpeedTime", -1, 1800},
    {"Key_FiveMultipleEarningTime", -1, 7 * 86400},
    {"Key_Corvane_FastBuyTimes", 0, kInt32Max},
    {"Key_Corvane_ShopVedioBuy", 0, 1},
    // The stage counter: 0 is mended to stage 1 on its first use.
    {"Key_curLevel", 0, kInt32Max},
    {"Key_Corvane_DayTaskDegree", 0, kInt32Max, true},
    {"Key_TurnTableNumber", 0, kInt32Max},
    {"Key_CurSkinIndex", 1, kTopPlane},
    {"Key_Corvane_GuideStatue", 1, 5},
    {"Key_Vantorix_DefeateCount", 0, kInt32Max},
    {"Key_Vantorix_TryPlaneStatue", 0, 1},
    {"Key_BGMusicStatus", 0, 1},
    {"Key_SoundEffectStatus", 0, 1},
    {"Key_VibrateStatus", 0, 1},
    {"Key_BatterySaverStatus", 0, 1},
    // Volumes: silent to full.
    {"Key_MusicVolume", 0, 1},
    {"Key_EffectVolume", 0, 1},
    {"firstlaunch", 0, 1},
    {"error_code", 0, 404},
};

void outOfRange(std::string_view key, const std::string& shown, const std::string& def) {
    Debugger::LogError(std::string(key) + " holds " + shown + ", outside what the game keeps there; using " +
                       def);
}

}  // namespace

std::span<const StoredRange> storedRanges() { return kRanges; }

const StoredRange* storedRange(std::string_view key) {
    for (const StoredRange& r : kRanges)
        if (r.key == key) return &r;
    return nullptr;
}

bool inStoredRange(std::string_view key, double value) {
    const StoredRange* r = storedRange(key);
    return !r || (value >= static_cast<double>(r->lowest) && value <= static_cast<double>(r->highest));
}

int32_t readStoredInt(const eng::PrefsStore& prefs, std::string_view key, int32_t def) {
    const int32_t v = prefs.getInt(key, def);
    if (inStoredRange(key, v)) return v;
    outOfRange(key, std::to_string(v), std::to_string(def));
    return def;
}

float readStoredFloat(const eng::PrefsStore& prefs, std::string_view key, float def) {
    const float v = prefs.getFloat(key, def);
    if (inStoredRange(key, v)) return v;
    outOfRange(key, eng::formatPrefFloat(v), eng::formatPrefFloat(def));
    return def;
}

int64_t readStoredCount(const eng::PrefsStore& prefs, std::string_view key, int64_t def) {
    const std::string text = prefs.getString(key, std::to_string(def));
    const StoredRange* r = storedRange(key);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    const bool whole = end == text.data() + text.size() && !text.empty();
    // Digits past the 64-bit range are a count above any ceiling.
    const bool tooLarge = ec == std::errc::result_out_of_range && whole && text[0] != '-';
    if (r && r->capsHigh && (tooLarge || (ec == std::errc{} && whole && v > r->highest))) {
        Debugger::LogError(std::string(key) + " holds " + text +
                           ", above the most the game keeps there; using " + std::to_string(r->highest));
        return r->highest;
    }
    if (ec != std::errc{} || !whole) {
        Debugger::LogError(std::string(key) + " holds \"" + text + "\", not a whole number; using " +
                           std::to_string(def));
        return def;
    }
    if (!r || (v >= r->lowest && v <= r->highest)) return v;
    outOfRange(key, text, std::to_string(def));
    return def;
}

double capStoredTime(std::string_view key, double stored, double now) {
    // A clock moved by up to a year keeps the stored time as it is: the leave time and the sign-in day
    // never move back, so such a move pays nothing twice. Only a time further ahead than any such move is
    // taken for a clock once set wrong, and read as a day from now.
    constexpr double kDay = 86400, kFarAhead = 400 * kDay;
    if (stored <= now + kFarAhead) return stored;
    Debugger::LogError(std::string(key) +
                       " holds a time more than a day ahead of the clock; read as a day from now");
    return now + kDay;
}

}  // namespace vx
