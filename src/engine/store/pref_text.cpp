/*
 * Turns ints and floats into text and back with the standard from_chars and to_chars, and accepts
 * a parse only when it used up the whole text.
 */
#include "engine/store/pref_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace eng {

std::optional<int32_t> parsePrefInt(std::string_view text) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // "12x" stops at the x and gives nothing; so does "2147483648", one past the range.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<float> parsePrefFloat(std::string_view text) {
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string formatPrefFloat(float value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

}  // namespace eng
