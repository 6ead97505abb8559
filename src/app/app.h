#pragma once
// The game application: opens the save, loads the tables, starts the platform and runs the real loop,
// headless or in a window, with an optional scenario script.
#include <string>
#include <vector>

#include "app/options.h"

namespace vx {

// Runs the game as the command line asks; returns the process exit code.
int runGame(const AppOptions& options);

}  // namespace vx
