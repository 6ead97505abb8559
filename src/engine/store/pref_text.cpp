#include "engine/store/pref_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/text/number_text.h"

namespace eng {

std::optional<int32_t> parsePrefInt(std::string_view text) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // "12x" stops at the x and gives nothing; so does "2147483648", one past the range.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<float> parsePrefFloat(std::string_view text) { return parseFloat(text); }

std::string formatPrefFloat(float value) { return shortestFloat(value); }

}  // namespace eng
