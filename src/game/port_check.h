#pragma once
// The questions one subsystem asks another go through ports (a std::function on a manager) that the
// start-up wiring fills. A port nobody wired answers with a quiet default, which hides a missing
// connection: a debug build refuses to start with one, a release build plays on with the defaults.
#include <string>
#include <vector>

namespace vx {

// The ports of the current session that nobody wired, as "Manager::port". Ports whose unset default is
// what they mean (the vibration switch, the open-dialog question) are never named.
std::vector<std::string> unwiredPorts();
// After the game's wiring: in a debug build, stops the game with one line naming every unwired port.
void requireWiredPorts();

}  // namespace vx
