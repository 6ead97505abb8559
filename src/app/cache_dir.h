#pragma once
// Where the game keeps what it made once and can make again (painted pictures, synthesised sounds): never
// in the save folder, whose disk the save needs.
#include <string>

namespace vx {

// The folder that holds the cache folders of the game's builds, by these rules:
//  - `--cache-dir DIR` given: DIR;
//  - `--save-dir` given without it: none. A run told where its save lives (a test, a trial, a save on a
//    small card) writes nothing anywhere else: not into the player's own cache, and not into a temporary
//    folder, which may be the same small disk or memory. Such runs paint and make everything afresh,
//    about 25 ms more at start.
//  - otherwise the platform's cache folder: $XDG_CACHE_HOME/Vantorix when that is an absolute path, else
//    $HOME/.cache/Vantorix; none without a home.
// Empty: keep no cache.
std::string cacheRootDir(const std::string& cacheDirFlag, bool saveDirGiven, const char* xdgCacheHome,
                         const char* home);

// The cache folder of this build of the game inside `root` (a new build may paint differently), made
// ready: the cache folders of other builds there are removed, and so are those earlier builds left in
// `saveDir`. Empty when `root` is, or when this build cannot be told apart (no /proc/self/exe, as in the
// browser).
std::string buildCacheDir(const std::string& root, const std::string& saveDir);

}  // namespace vx
