#pragma once
// Shared helpers of the whole game: the short text of large numbers shown on every counter, price and
// hit-point label, the parser of comma lists used by the tables and saves, and a few shared key names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Common {
public:
    // Save keys written by more than one screen (formats belong to the earnings and wheel code).
    static constexpr std::string_view Key_OffLineEarning = "Key_OffLineEarning";
    static constexpr std::string_view Key_OnLineAddSpeedTime = "Key_OnLineAddSpeedTime";
    static constexpr std::string_view Key_FiveMultipleEarningTime = "Key_FiveMultipleEarningTime";
    static constexpr std::string_view Key_TurnTableNumber = "Key_TurnTableNumber";
    // Names of the countdowns of the free wheel spin and the free air-drop box.
    static constexpr std::string_view turnTableStr = "turnTableStr";
    static constexpr std::string_view airDropBoxStr = "airDropBoxStr";

    // "999", "1.50k", "10.00k", "123.5k", "1,000.0k", "1.23m" ... "9.22ab"; "负数" below zero.
    // The quotient is a 32-bit float shown with two decimals below 10 and one decimal from 10 up,
    // grouped with "," and rounded half away from zero. Total for every int64.
    static std::string ConvertIntToString(int64_t number);

    // Integers separated by "," and blanks (space, tab, CR, LF); empty pieces are dropped. A piece that is
    // not a decimal 32-bit integer (garbage, out of range) is dropped too, so a damaged save still reads.
    static std::vector<int32_t> ParseCommaString(std::string_view text);
    // The same split for shipped tables, where a bad piece is a data error: nothing on any bad piece.
    static std::optional<std::vector<int32_t>> ParseCommaStringStrict(std::string_view text);

    // One decimal 32-bit integer with an optional sign and nothing around it.
    static std::optional<int32_t> ParseInt32(std::string_view piece);

    // The non-empty pieces of `text` between `sep`s.
    static std::vector<std::string_view> SplitNonEmpty(std::string_view text, char sep);
    // A stored list of integers ("5;3;0;-2;"): each piece keeps its place, and one that is not a whole
    // number, or fails `accept`, reads as 0 and is counted in `bad`.
    static std::vector<int32_t> ParseStoredList(std::string_view text, char sep, int& bad,
                                                bool (*accept)(int32_t) = nullptr);
};

}  // namespace vx
