#include "core/common.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
    };
    for (const auto& c : cases) EXPECT_EQ(Common::ConvertIntToString(c.number), c.text) << c.number;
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
