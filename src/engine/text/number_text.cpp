#include "engine/text/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace eng {

namespace {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
constexpr bool kFloatCharconv = true;
#else
constexpr bool kFloatCharconv = false;
#endif

// What both forms accept at the start: a digit or a point, after at most one '-'. This turns away '+',
// spaces, "inf" and "nan" before the C library (which takes all of them) sees the text.
bool plainStart(std::string_view t) {
    if (!t.empty() && t.front() == '-') t.remove_prefix(1);
    if (t.empty()) return false;
    const char c = t.front();
    return (c >= '0' && c <= '9') || c == '.';
}

template <typename T>
std::optional<T> parseWith(std::string_view text) {
    if (!plainStart(text)) return std::nullopt;
    T v{};
    if constexpr (kFloatCharconv) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } else {
        return std::nullopt;
    }
}

template <typename T>
std::optional<T> parseC(std::string_view text) {
    if (!plainStart(text) || text.size() > 400) return std::nullopt;
    for (const char c : text)
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return std::nullopt;  // no hexadecimal form
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (sizeof(T) == sizeof(float))
        v = std::strtof(s.c_str(), &end);
    else
        v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

namespace number_text {

std::optional<double> parseDoubleC(std::string_view text) { return parseC<double>(text); }
std::optional<float> parseFloatC(std::string_view text) { return parseC<float>(text); }

std::string shortestFloatC(float value) {
    char buf[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value || std::isnan(value)) break;
    }
    return buf;
}

}  // namespace number_text

std::optional<double> parseDouble(std::string_view text) {
    if constexpr (kFloatCharconv) return parseWith<double>(text);
    return number_text::parseDoubleC(text);
}

std::optional<float> parseFloat(std::string_view text) {
    if constexpr (kFloatCharconv) return parseWith<float>(text);
    return number_text::parseFloatC(text);
}

std::string shortestFloat(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
#else
    return number_text::shortestFloatC(value);
#endif
}

}  // namespace eng
