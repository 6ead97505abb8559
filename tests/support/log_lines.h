#pragma once
// How many error lines a session has logged: tests of bad stored values and bad data count them.
#include <cstddef>

#include "core/game_session.h"

namespace vx::test {

inline size_t errorLines(const GameSession& s) {
    size_t n = 0;
    for (const auto& line : s.recentLog)
        if (line.rfind("error: ", 0) == 0) ++n;
    return n;
}

}  // namespace vx::test
