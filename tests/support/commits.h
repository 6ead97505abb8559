#pragma once
// How many commits a test session's save has made: one player action must be exactly one.
#include <cstdint>

#include "core/game_session.h"
#include "engine/store/prefs_store.h"

namespace vx::test {

inline uint64_t commits(GameSession& s) { return dynamic_cast<eng::MemoryPrefs&>(s.prefs()).commits(); }

}  // namespace vx::test
