#pragma once
// How the store spells its numbers as text. Both the store's reads and the save-text parser use these, so a
// value the parser accepts is one the store can read. Locale-free: a save written on one machine reads the
// same on every other.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Plain decimal, optional leading '-', nothing else (no '+', no spaces); nothing outside 32 bits.
std::optional<int32_t> parsePrefInt(std::string_view text);
// A finite 32-bit float in decimal or exponent form; "nan", "inf" and out-of-range texts give nothing.
std::optional<float> parsePrefFloat(std::string_view text);
// The shortest text that reads back to exactly `value` ("0.1", "1e+10", "-0").
std::string formatPrefFloat(float value);

}  // namespace eng
