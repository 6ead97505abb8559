#pragma once
// Every key the game keeps in its save, with the kind it is kept in: what an imported save may hold.
#include <optional>
#include <string_view>

#include "engine/store/prefs_store.h"

namespace vx {

// The kind the game keeps `key` in, or nothing for a key the game never writes.
std::optional<eng::PrefKind> savedKeyKind(std::string_view key);

}  // namespace vx
