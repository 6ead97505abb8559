#pragma once
// The engine's only way to speak: a sink the game installs (the game routes it through its switchable log).
#include <functional>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

}  // namespace eng
