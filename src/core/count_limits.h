#pragma once
// The ceilings of the economy. A full board of top-level planes earns about 9.4e13 coins a second, 9.4e14
// with both boosts, and a prize of two days' income is 1.6e19: more than a 64-bit count holds. So every
// count stops at kMaxCount and every price at kMaxPrice, well inside the 64-bit range:
// - a count plus a credit, each at most kMaxCount, is at most 2e18, below the 9.22e18 a count holds;
// - income times seconds is worked out here, stopping at kMaxCount rather than overflowing;
// - a plane never costs more than a tenth of the most coins there are, so a player at the ceiling buys on
//   and sees the count move (the dearest base price, 6.3e15, is far below both).
#include <cstdint>

namespace vx {

inline constexpr int64_t kMaxCount = 1'000'000'000'000'000'000;  // "1.00ab" on screen
inline constexpr int64_t kMaxPrice = kMaxCount / 10;             // "100.0aa"

// `v` no higher than the ceiling of counts.
constexpr int64_t capCount(int64_t v) { return v > kMaxCount ? kMaxCount : v; }

// a × b for a, b ≥ 0 (0 for either below), stopping at the ceiling of counts.
constexpr int64_t countTimes(int64_t a, int64_t b) {
    if (a <= 0 || b <= 0) return 0;
    if (a > kMaxCount / b) return kMaxCount;
    return capCount(a * b);
}

// count + num, never above the ceiling of counts nor past the 64-bit range below.
constexpr int64_t countPlus(int64_t count, int64_t num) {
    if (num > 0) return count >= kMaxCount || num >= kMaxCount - count ? kMaxCount : count + num;
    int64_t r = 0;
    if (__builtin_add_overflow(count, num, &r)) return INT64_MIN;
    return r;
}

}  // namespace vx
