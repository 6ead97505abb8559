// Every number the game keeps in its save is read in its range: a value outside it falls back like one
// that does not parse (one log line, the default) and the save is left as it is.
#include "core/save_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "core/game_session.h"
#include "support/log_lines.h"

namespace vx {
namespace {

using test::errorLines;

// Int and Float have their own setters in the prefs; Count and List are kept as text, and a List's
// range applies to each item rather than to the whole entry.
enum class Kind { Int, Float, Count, List };

// Every persisted number of the game with the kind it is stored in and its default.
struct Key {
    Kind kind;
    // Not looked at for List keys, whose entry holds items rather than one number.
    int64_t def;
};
const std::map<std::string, Key, std::less<>>& everyStoredNumber() {
    static const std::map<std::string, Key, std::less<>> keys = {
        {"Key_Corvane_FirstEnterGame", {Kind::Int, 0}},
        {"Key_Vantorix_GoldNumber", {Kind::Count, 1500}},
        {"Key_Vantorix_JewelNumber", {Kind::Count, 0}},
        {"Key_Vantorix_BoxKeyNumber", {Kind::Count, 0}},
        {"Key_Vantorix_CurPlaneLevel", {Kind::Int, 1}},
        {"Key_Vantorix_MaxUnlockPlaneLevel", {Kind::Int, 1}},
        {"Key_Vantorix_PayNumber", {Kind::List, 0}},
        {"Key_Corvane_CurVacancyNum", {Kind::Int, 4}},
        {"Key_Vantorix_MergeInfo", {Kind::List, 0}},
        {"Key_OnLineAddSpeedTime", {Kind::Float, 0}},
        {"Key_FiveMultipleEarningTime", {Kind::Float, 0}},
        {"Key_Corvane_FastBuyTimes", {Kind::Int, 0}},
        {"Key_Corvane_ShopVedioBuy", {Kind::Int, 0}},
        {"Key_curLevel", {Kind::Int, 1}},
        {"Key_Corvane_DayTaskDegree", {Kind::List, 0}},
        {"Key_TurnTableNumber", {Kind::Count, 1}},
        {"Key_CurSkinIndex", {Kind::Int, 1}},
        {"Key_Corvane_GuideStatue", {Kind::Count, 1}},
        {"Key_Vantorix_DefeateCount", {Kind::Int, 0}},
        {"Key_Vantorix_TryPlaneStatue", {Kind::Int, 0}},
        {"Key_BGMusicStatus", {Kind::Int, 1}},
        {"Key_SoundEffectStatus", {Kind::Int, 1}},
        {"Key_VibrateStatus", {Kind::Int, 1}},
        {"Key_BatterySaverStatus", {Kind::Int, 1}},
        {"Key_MusicVolume", {Kind::Float, 1}},
        {"Key_EffectVolume", {Kind::Float, 1}},
        {"firstlaunch", {Kind::Int, 0}},
        {"error_code", {Kind::Int, 0}},
    };
    return keys;
}

TEST(StoredRanges, EveryStoredNumberHasARangeThatHoldsItsDefault) {
    for (const auto& [key, k] : everyStoredNumber()) {
        SCOPED_TRACE(key);
        const StoredRange* r = storedRange(key);
        // Stops the test at the first key without a range, because r is dereferenced right below.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->perItem, k.kind == Kind::List);
        if (k.kind != Kind::List) {
            EXPECT_TRUE(inStoredRange(key, static_cast<double>(k.def)));
        }
    }
    // The loop found a range for each key; equal sizes then rule out ranges left over for keys not
    // in the table.
    EXPECT_EQ(storedRanges().size(), everyStoredNumber().size())
        << "a range for a key the game does not keep";
}

// Each end of each range reads as stored; one step beyond either end gives the default, logs one line
// and leaves the stored entry alone.
TEST(StoredRanges, EachEndReadsAndOneStepBeyondFallsBack) {
    for (const StoredRange& r : storedRanges()) {
        // Such a range bounds the items of a list, while the reads below take a single number.
        if (r.perItem) continue;
        // The lookup throws std::out_of_range if a range names a key that is missing from the
        // table, which fails the test.
        const Kind kind = everyStoredNumber().at(std::string(r.key)).kind;
        const int64_t def = everyStoredNumber().at(std::string(r.key)).def;
        struct Probe {
            double value;
            bool inRange;
        };
        std::vector<Probe> probes = {{static_cast<double>(r.lowest), true},
                                     {static_cast<double>(r.highest), true}};
        // An Int at the 32-bit limit has no next value that could be stored, and casting one from
        // double would be undefined, so that probe is left out.
        const bool below = kind == Kind::Float || r.lowest > std::numeric_limits<int32_t>::min();
        if (below) probes.push_back({static_cast<double>(r.lowest) - 1, false});
        // The same limit is applied to Counts. Gold, for one, reads the largest 64-bit value as
        // stored, so no step above its upper end exists to probe.
        if (kind == Kind::Float || r.highest < std::numeric_limits<int32_t>::max())
            probes.push_back({static_cast<double>(r.highest) + 1, false});
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::string(r.key) + " = " + std::to_string(p.value));
            // A fresh session for each probe keeps the log count and the stored entries free of
            // the previous one.
            auto s = GameSession::forTests();
            eng::PrefsStore& prefs = s->prefs();
            double read = 0;
            switch (kind) {
                case Kind::Int:
                    prefs.setInt(r.key, static_cast<int32_t>(p.value));
                    read = readStoredInt(prefs, r.key, static_cast<int32_t>(def));
                    break;
                case Kind::Float:
                    prefs.setFloat(r.key, static_cast<float>(p.value));
                    read = readStoredFloat(prefs, r.key, static_cast<float>(def));
                    break;
                case Kind::Count:
                case Kind::List: {
                    // The largest int64_t becomes 2^63 as a double, one more than the type holds,
                    // so casting it back would be undefined; values this high are mapped to the
                    // maximum by hand.
                    const int64_t v = p.value >= 9.2e18 ? std::numeric_limits<int64_t>::max()
                                                        : static_cast<int64_t>(p.value);
                    prefs.setString(r.key, std::to_string(v));
                    read = static_cast<double>(readStoredCount(prefs, r.key, def));
                    break;
                }
            }
            const auto stored = prefs.entries();
            // Exact equality works because both sides round alike: the largest count reads back as
            // 2^63 in either. For a Float key it needs range ends that a float holds exactly.
            EXPECT_EQ(read, p.inRange ? p.value : static_cast<double>(def));
            EXPECT_EQ(errorLines(*s), p.inRange ? 0u : 1u);
            EXPECT_EQ(prefs.entries(), stored);
        }
    }
}

// The values found in damaged saves: the very bottom of a 64-bit count and a boost that would never end.
TEST(StoredRanges, ExtremeStoredValuesFallBack) {
    struct Case {
        std::string key;
        std::string text;  // a count's text, or a float's
        double want;
    };
    const std::vector<Case> cases = {
        {"Key_Vantorix_GoldNumber", "-9223372036854775808", 1500},
        {"Key_Vantorix_GoldNumber", "-1", 1500},
        // Coins above the ceiling (a build without it saved them) read as the ceiling, logged.
        {"Key_Vantorix_GoldNumber", "9223372036854775807", 1e18},
        {"Key_Vantorix_GoldNumber", "1000000000000000001", 1e18},
        {"Key_Vantorix_GoldNumber", "99999999999999999999", 1e18},
        {"Key_Vantorix_GoldNumber", "1000000000000000000", 1e18},
        {"Key_Vantorix_JewelNumber", "9223372036854775807", 1e18},
        {"Key_Vantorix_GoldNumber", "-99999999999999999999", 1500},
        {"Key_Vantorix_JewelNumber", "-5", 0},
        {"Key_Vantorix_BoxKeyNumber", "4", 0},
        {"Key_FiveMultipleEarningTime", "1e+26", 0},
        {"Key_OnLineAddSpeedTime", "-3e+38", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.text);
        auto s = GameSession::forTests();
        const bool isFloat = c.key.find("Time") != std::string::npos;
        double read;
        if (isFloat) {
            s->prefs().replaceAll({{c.key, eng::PrefKind::Float, c.text}});
            read = readStoredFloat(s->prefs(), c.key, 0.f);
        } else {
            s->prefs().replaceAll({{c.key, eng::PrefKind::String, c.text}});
            read = static_cast<double>(readStoredCount(s->prefs(), c.key, everyStoredNumber().at(c.key).def));
        }
        EXPECT_EQ(read, c.want);
    }
}

}  // namespace
}  // namespace vx
