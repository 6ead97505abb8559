#pragma once
// Counted words for the screens: "1 plane", "3 planes".
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

inline std::string counted(int64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace vx
