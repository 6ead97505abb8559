#pragma once
// What the command line asks of the save and of its input files before any game is played: --import-save,
// --export-save, --dump-prefs, and the scenario script's checks.
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "engine/store/prefs_store.h"

namespace vx {

// A save of the game is a few kB; a file far larger is not one, and reading it whole would cost its size
// in memory several times over.
constexpr uintmax_t kMaxImportBytes = 1 << 20;

bool readWholeFile(const std::string& path, std::string& out);
// Why `path` cannot be written as a picture, or nothing when it can (a file made to try is removed).
std::optional<std::string> cannotWrite(const std::string& path);

// Why the parsed save `entries` is not one the game could have written: a key it never keeps, or a key of
// the wrong kind. Nothing when it is.
std::optional<std::string> importProblem(const std::vector<eng::PrefEntry>& entries);

// Runs the save commands. `handled` tells whether the run ends here, with the code returned.
int saveCommands(const AppOptions& o, eng::PrefsStore& prefs, bool& handled);

// Reads and parses the script, and checks what the run would find only when it got there (a key with no
// name, a picture that cannot be written). Nothing, with `error` set, when it cannot be run.
std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::string* error);

}  // namespace vx
