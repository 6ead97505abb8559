#pragma once
// Decimal numbers as text, the same on every machine and every standard library: no locale, no leading
// '+' or spaces, no hexadecimal. Every reader of numbers in the game's files goes through these, so a
// table, a save or a command line reads the same wherever the game runs.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The whole text as a finite number in decimal or exponent form ("12", "-0.5", "1e-3", ".5"); nothing for
// anything else: empty, trailing characters, "inf", "nan", a value too large for the type.
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
// The shortest text that reads back to exactly `value` ("0.1", "1e+10", "-0").
std::string shortestFloat(float value);

namespace number_text {
// The forms built on the C library, used where the standard library has no floating-point <charconv>
// (the browser build's); always compiled, so the tests hold them to the same answers.
std::optional<double> parseDoubleC(std::string_view text);
std::optional<float> parseFloatC(std::string_view text);
std::string shortestFloatC(float value);
}  // namespace number_text

}  // namespace eng
