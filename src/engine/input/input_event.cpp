/*
 * Translates keys to names and back. Both directions rest on one table whose order is that of the
 * enum, so a key's number is its index there. keyFromName tries that table first, then the
 * aliases, then the "Num" digits, and ignores letter case throughout.
 */
#include "engine/input/input_event.h"

#include <array>
#include <cctype>

namespace eng {

namespace {

// clang-format off
constexpr std::array<std::string_view, 46> kNames = {
    "Unknown", "Escape", "Space", "Enter", "Backspace", "Tab", "Left", "Right", "Up", "Down",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// clang-format on
static_assert(static_cast<size_t>(Key::Num9) + 1 == kNames.size(), "one name for every key");

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string_view keyName(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

// Scripts and bug reports spell keys loosely ("escape", "Esc", "Return", "Num5"), so any case and the
// usual other names are accepted.
std::optional<Key> keyFromName(std::string_view name) {
    // "a" matches index 10, which is Key::A. "unknown" matches too and gives Key::Unknown, not an
    // empty result.
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (sameLetters(name, kNames[i])) return static_cast<Key>(i);
    }
    struct Alias {
        std::string_view name;
        Key key;
    };
    static constexpr Alias kAliases[] = {{"Esc", Key::Escape},        {"Back", Key::Escape},
                                         {"Return", Key::Enter},      {"Left Arrow", Key::Left},
                                         {"Right Arrow", Key::Right}, {"Up Arrow", Key::Up},
                                         {"Down Arrow", Key::Down}};
    for (const Alias& a : kAliases) {
        if (sameLetters(name, a.name)) return a.key;
    }
    // The length test comes first, so name[3] exists. "num5" gives Num0 + 5, which is Num5; a bare
    // "5" was already found in the table.
    if (name.size() == 4 && sameLetters(name.substr(0, 3), "Num") && name[3] >= '0' && name[3] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[3] - '0'));
    return std::nullopt;
}

}  // namespace eng
