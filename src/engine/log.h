#pragma once
// The engine's only way to speak: a sink the game installs (the game routes it through its switchable log).
#include <functional>
#include <string_view>

namespace eng {

// Info and Error are for the developer's log. Notice is a line the player is meant to read even in a normal
// run (the machine has no sound card, say); there are very few of them.
enum class LogLevel { Info, Error, Notice };

using LogSink = std::function<void(LogLevel, std::string_view)>;

}  // namespace eng
