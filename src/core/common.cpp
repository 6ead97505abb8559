#include "core/common.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vx {

namespace {

constexpr std::array<int64_t, 7> kDivisors = {
    0, 1000LL, 1000000LL, 1000000000LL, 1000000000000LL, 1000000000000000LL, 1000000000000000000LL};
constexpr std::array<std::string_view, 7> kSuffixes = {"", "k", "m", "b", "t", "aa", "ab"};

// The seven significant digits of `value` and its decimal exponent, as printf's "%.6e" gives them (the
// exact binary value rounded half to even). The short form of every count shown on screen comes here, a
// few times a frame, so the game's own range (1 up to a million) is worked out in integers; anything else
// asks the C library.
void sevenDigits(float value, std::string& digits, int& exp10) {
    int e2 = 0;
    const float frac = std::frexp(value, &e2);  // value = frac × 2^e2, frac in [0.5, 1)
    if (value >= 1.f && value < 1e6f) {
        const uint64_t m = static_cast<uint64_t>(std::ldexp(frac, 24));  // 24 bits: value = m / 2^k
        const int k = 24 - e2;                                           // 4 ≤ k ≤ 24 in this range
        const uint64_t whole = m >> k;
        int e = 0;
        for (uint64_t w = whole; w >= 10; w /= 10) ++e;
        uint64_t scale = 1;
        for (int i = e; i < 6; ++i) scale *= 10;
        const uint64_t n = m * scale;  // below 2^24 × 10^6: no overflow
        uint64_t q = n >> k;
        const uint64_t rest = n & ((uint64_t{1} << k) - 1), half = uint64_t{1} << (k - 1);
        if (rest > half || (rest == half && (q & 1))) ++q;
        if (q == 10000000) {  // 9.9999995 rounds to 10.00000
            q = 1000000;
            ++e;
        }
        digits = std::to_string(q);
        exp10 = e;
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    // buf is "d.dddddde+XX": seven digits and a decimal exponent.
    digits.clear();
    const char* p = buf;
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
}

// Writes a non-negative float with `decimals` decimals and "," between thousands. A float holds about
// seven significant digits, so it is first read as its seven-digit decimal form; rounding the exact binary
// value instead would show 1005 coins as "1.00k" where every player expects "1.01k".
std::string formatGrouped(float value, int decimals) {
    std::string digits;
    int exp10 = 0;
    sevenDigits(value, digits, exp10);

    // The value is 0.digits x 10^(exp10 + 1); keep the integer digits plus `decimals` of them.
    int intDigits = exp10 + 1;
    if (intDigits < 0) {  // far below one: leading zeros after the point
        digits.insert(0, static_cast<size_t>(-intDigits), '0');
        intDigits = 0;
    }
    const size_t keep = static_cast<size_t>(intDigits + decimals);
    if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
    const bool roundUp = digits[keep] >= '5';  // positive, so a half goes up: away from zero
    digits.resize(keep);
    if (roundUp) {
        size_t i = keep;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {  // carried past the first digit: 9.999 -> 10.00
            digits.insert(digits.begin(), '1');
            ++intDigits;
        }
    }

    std::string intPart = digits.substr(0, static_cast<size_t>(intDigits));
    if (intPart.empty()) intPart = "0";
    std::string out;
    const size_t n = intPart.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(intPart[i]);
    }
    if (decimals > 0) {
        out.push_back('.');
        out.append(digits, static_cast<size_t>(intDigits), static_cast<size_t>(decimals));
    }
    return out;
}

bool isSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Calls onPiece for every non-empty piece; stops early when it returns false.
template <class F>
void forEachPiece(std::string_view text, F&& onPiece) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i])) ++i;
        size_t j = i;
        while (j < text.size() && !isSeparator(text[j])) ++j;
        if (j > i && !onPiece(text.substr(i, j - i))) return;
        i = j;
    }
}

}  // namespace

std::string Common::ConvertIntToString(int64_t number) {
    if (number < 0) return "负数";
    if (number < kDivisors[1]) return std::to_string(number);
    size_t tier = 1;
    while (tier + 1 < kDivisors.size() && number >= kDivisors[tier + 1]) ++tier;
    const float quotient = static_cast<float>(number) / static_cast<float>(kDivisors[tier]);
    return formatGrouped(quotient, quotient < 10.f ? 2 : 1) + std::string(kSuffixes[tier]);
}

std::optional<int32_t> Common::ParseInt32(std::string_view piece) {
    size_t i = 0;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
        negative = piece[i] == '-';
        ++i;
    }
    if (i == piece.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) return std::nullopt;  // past any int32, stop before int64 could overflow
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::vector<int32_t> Common::ParseCommaString(std::string_view text) {
    std::vector<int32_t> out;
    forEachPiece(text, [&](std::string_view piece) {
        if (auto v = ParseInt32(piece)) out.push_back(*v);
        return true;
    });
    return out;
}

std::optional<std::vector<int32_t>> Common::ParseCommaStringStrict(std::string_view text) {
    std::vector<int32_t> out;
    bool ok = true;
    forEachPiece(text, [&](std::string_view piece) {
        auto v = ParseInt32(piece);
        if (!v) return ok = false;
        out.push_back(*v);
        return true;
    });
    if (!ok) return std::nullopt;
    return out;
}

std::vector<std::string_view> Common::SplitNonEmpty(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<int32_t> Common::ParseStoredList(std::string_view text, char sep, int& bad,
                                             bool (*accept)(int32_t)) {
    std::vector<int32_t> out;
    for (std::string_view piece : SplitNonEmpty(text, sep)) {
        auto v = ParseInt32(piece);
        if (!v || (accept && !accept(*v))) {
            ++bad;
            out.push_back(0);
        } else {
            out.push_back(*v);
        }
    }
    return out;
}

}  // namespace vx
