// Numbers as text: the standard library's form and the C library's (the browser build's) answer alike.
#include "engine/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace {

struct Case {
    const char* text;
    std::optional<double> want;
};

const Case kCases[] = {
    {"0", 0.0},
    {"12", 12.0},
    {"-0.5", -0.5},
    {".5", 0.5},
    {"1.", 1.0},
    {"1e3", 1000.0},
    {"2.5E-2", 0.025},
    {"-1e-3", -0.001},
    {"007", 7.0},

    {"", std::nullopt},
    {"-", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"1e", std::nullopt},
    {"1x", std::nullopt},
    {"0x10", std::nullopt},
    {"0x1p3", std::nullopt},
    {"inf", std::nullopt},
    {"-inf", std::nullopt},
    {"nan", std::nullopt},
    {"infinity", std::nullopt},
    {"1e999", std::nullopt},
    {"--1", std::nullopt},
    {"1,5", std::nullopt},
    {".", std::nullopt},
    {"e5", std::nullopt},
};

TEST(NumberText, BothFormsReadTheSameTexts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::parseDouble(c.text), c.want);
        EXPECT_EQ(eng::number_text::parseDoubleC(c.text), c.want);
        const std::optional<float> f = eng::parseFloat(c.text);
        const std::optional<float> fc = eng::number_text::parseFloatC(c.text);
        EXPECT_EQ(f.has_value(), c.want.has_value());
        EXPECT_EQ(fc, f);
        if (f && c.want) {
            EXPECT_EQ(*f, static_cast<float>(*c.want));
        }
    }
    // Too large for a float, though fine as a double.
    EXPECT_EQ(eng::parseFloat("1e39"), std::nullopt);
    EXPECT_EQ(eng::number_text::parseFloatC("1e39"), std::nullopt);
    EXPECT_EQ(eng::parseDouble("1e39"), 1e39);
}

TEST(NumberText, ShortestFloatReadsBackExactlyAndIsAsShortAsTheStandardForm) {
    EXPECT_EQ(eng::number_text::shortestFloatC(0.1f), "0.1");
    EXPECT_EQ(eng::number_text::shortestFloatC(-0.f), "-0");
    EXPECT_EQ(eng::number_text::shortestFloatC(1e10f), "1e+10");
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t b = bits(rng);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string c = eng::number_text::shortestFloatC(v);
        const std::string s = eng::shortestFloat(v);
        ASSERT_EQ(eng::parseFloat(c), v) << c;
        ASSERT_EQ(eng::number_text::parseFloatC(s), v) << s;
        // Digits, not characters: one form may write an exponent where the other writes zeros.
        auto digits = [](const std::string& t) {
            const std::string mantissa = t.substr(0, t.find('e'));
            std::string d;
            for (char ch : mantissa)
                if (ch >= '0' && ch <= '9') d += ch;
            const size_t first = d.find_first_not_of('0');
            d = first == std::string::npos ? "0" : d.substr(first);
            const size_t last = d.find_last_not_of('0');
            return d.substr(0, last + 1).size();
        };
        ASSERT_LE(digits(c), digits(s)) << c << " vs " << s;
    }
}

}  // namespace
