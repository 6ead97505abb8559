#pragma once
// The range of every number the game keeps in its save. A stored value outside its range (a coin balance
// below zero, a five-fold boost lasting for ever) is treated like one that does not read: one log line,
// the key's default, and the save left as it is until the game next changes that value.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/store/prefs_store.h"

namespace vx {

struct StoredRange {
    std::string_view key;
    int64_t lowest;
    int64_t highest;
    bool perItem = false;  // the key holds a list, and the range is each item's
    // A count stored above its range (coins a build without the ceiling saved) reads as its highest,
    // logged: the player keeps as much as the game can hold.
    bool capsHigh = false;
};

// Every persisted number of the game, its own keys and the lists of numbers among them.
std::span<const StoredRange> storedRanges();
// The range of `key`, or nothing for a key that holds no number.
const StoredRange* storedRange(std::string_view key);
// Whether `value` lies in the range of `key`; a key without a range takes any value.
bool inStoredRange(std::string_view key, double value);

// Reads a number with its range checked. An int or float key is read in its kind; a count (the
// currencies) is the decimal text of a 64-bit integer. Unparsable and out-of-range values give `def`, but a
// count of a capped range above its highest (even past the 64-bit range) gives that highest.
int32_t readStoredInt(const eng::PrefsStore& prefs, std::string_view key, int32_t def);
float readStoredFloat(const eng::PrefsStore& prefs, std::string_view key, float def);
int64_t readStoredCount(const eng::PrefsStore& prefs, std::string_view key, int64_t def);

// A stored date-time more than 400 days ahead of `now` (a clock once set years ahead, then back) reads as a
// day from now, logged: else it would hold back what waits for that time to pass for years. `stored` is the
// parsed text; the answer is what to use.
double capStoredTime(std::string_view key, double stored, double now);

}  // namespace vx
