#include "core/common.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "core/count_limits.h"

namespace vx {
namespace {

struct ShortCase {
    int64_t number;
    const char* text;
};

TEST(CommonShortText, TableOfCases) {
    const ShortCase cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.00k"},
        {1500, "1.50k"},
        {9999, "10.00k"},  // 9.999 is below 10: two decimals, rounds up
        {10000, "10.0k"},
        {123456, "123.5k"},
        {999999, "1,000.0k"},  // still "k": the tier follows the number, not the rounded quotient
        {1000000, "1.00m"},
        {1234567, "1.23m"},
        {1005, "1.01k"},  // a half goes away from zero, as the number reads in decimals
        {1125, "1.13k"},  // an exact binary half too
        {12345, "12.3k"},
        {12350, "12.4k"},
        {999999999, "1,000.0m"},
        {1000000000, "1.00b"},
        {2500000000000LL, "2.50t"},
        {1000000000000000LL, "1.00aa"},
        {999999999999999999LL, "1,000.0aa"},
        {1000000000000000000LL, "1.00ab"},
        {std::numeric_limits<int64_t>::max(), "9.22ab"},  // "ab" is the last suffix
        // The ceilings of prices and counts, and what lies just under them.
        {kMaxPrice, "100.0aa"},
        {kMaxPrice - 1, "100.0aa"},
        {kMaxCount, "1.00ab"},
        {kMaxCount - kMaxPrice, "900.0aa"},
        {943200000000000000LL, "943.2aa"},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::ConvertIntToString(c.number), c.text) << c.number;
}

// The short form worked out through the C library's printf, whose "%.6e" rounds the exact binary value
// to seven significant digits: the game's own digits must agree with it everywhere.
std::string shortFormByPrintf(int64_t number) {
    static const int64_t divisors[] = {
        0, 1000LL, 1000000LL, 1000000000LL, 1000000000000LL, 1000000000000000LL, 1000000000000000000LL};
    static const char* suffixes[] = {"", "k", "m", "b", "t", "aa", "ab"};
    if (number < 1000) return std::to_string(number);
    int tier = 1;
    while (tier < 6 && number >= divisors[tier + 1]) ++tier;
    const float q = static_cast<float>(number) / static_cast<float>(divisors[tier]);
    const int decimals = q < 10.f ? 2 : 1;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(q));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    int intDigits = std::atoi(p + 1) + 1;
    const size_t keep = static_cast<size_t>(intDigits + decimals);
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        size_t i = keep;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {
            digits.insert(digits.begin(), '1');
            ++intDigits;
        }
    }
    std::string out;
    for (int i = 0; i < intDigits; ++i) {
        if (i > 0 && (intDigits - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[static_cast<size_t>(i)]);
    }
    return out + "." + digits.substr(static_cast<size_t>(intDigits)) + suffixes[tier];
}

TEST(CommonShortText, AgreesWithPrintfsRoundingEverywhere) {
    std::vector<int64_t> numbers;
    for (int64_t n = 1000; n < 3000000; n += 7) numbers.push_back(n);  // every step of the k and m tiers
    std::mt19937_64 random(20);
    for (int i = 0; i < 20000; ++i) numbers.push_back(static_cast<int64_t>(random() >> (random() % 63 + 1)));
    for (int64_t power = 1000; power <= 1000000000000000000LL / 10; power *= 10)
        for (int64_t d = -3; d <= 3; ++d) numbers.push_back(power * 10 + d * (power / 1000));
    for (int64_t n : numbers) ASSERT_EQ(Common::ConvertIntToString(n), shortFormByPrintf(n)) << n;
}

TEST(CommonShortText, NegativesAreMarked) {
    EXPECT_EQ(Common::ConvertIntToString(-1), "负数");
    EXPECT_EQ(Common::ConvertIntToString(std::numeric_limits<int64_t>::min()), "负数");
}

TEST(CommonShortText, EveryTierStartsAtItsPower) {
    // At each power of 1000 the next suffix starts; one below it the previous suffix shows "1,000.0".
    const char* suffix[] = {"k", "m", "b", "t", "aa", "ab"};
    int64_t power = 1000;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Common::ConvertIntToString(power), std::string("1.00") + suffix[i]);
        if (i > 0) {
            EXPECT_EQ(Common::ConvertIntToString(power - 1), std::string("1,000.0") + suffix[i - 1]) << power;
        }
        if (i < 5) power *= 1000;
    }
}

struct ParseCase {
    const char* text;
    std::vector<int32_t> lenient;
    bool strictOk;
};

TEST(CommonParseComma, TableOfCases) {
    const ParseCase cases[] = {
        {"1, 2,,3", {1, 2, 3}, true},
        {"", {}, true},
        {",,, ", {}, true},
        {"1 2\t3\n4\r\n5", {1, 2, 3, 4, 5}, true},
        {"-7,+8,007", {-7, 8, 7}, true},
        {"2147483647,-2147483648", {2147483647, -2147483648}, true},
        {"2147483648,5", {5}, false},  // overflow dropped
        {"-2147483649,5", {5}, false},
        {"99999999999999999999999,1", {1}, false},
        {"1,x,3", {1, 3}, false},
        {"1;2", {}, false},  // ";" is not a separator here
        {"--1,-,+,+-2,0x10,1e9,1.5", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::ParseCommaString(c.text), c.lenient) << c.text;
        const auto strict = Common::ParseCommaStringStrict(c.text);
        EXPECT_EQ(strict.has_value(), c.strictOk) << c.text;
        if (strict) {
            EXPECT_EQ(*strict, c.lenient) << c.text;
        }
    }
}

}  // namespace
}  // namespace vx
