#pragma once
// The game's command line.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/launch.h"

namespace vx {

struct AppOptions {
    std::string saveDir;   // empty: the platform's preference folder
    std::string cacheDir;  // empty: the platform's cache folder, or none with a save folder given
    bool headless = false;
    std::optional<double> seconds;  // run this much game time, then quit as a player would
    std::string screenshot;         // PNG of the last frame
    std::string artSheet;           // PNG of the battle's sprites, written instead of playing
    uint64_t seed = 0;              // 0: from the clock
    bool seedGiven = false;
    bool dumpPrefs = false;
    std::string exportSave, importSave;
    bool dumpScene = false;
    bool battlePreview = false;    // start straight in a battle with the finger held down (developers)
    bool autoplay = false;         // the bot plays, through the player's pointer path
    bool autoplayReport = false;   // with autoplay: one summary line on stdout when the run ends
    bool autoplayGallery = false;  // with autoplay: each gallery visit flies the next level reached in turn
    std::string autoplayTrace;     // with autoplay: a line of progress per game minute to this file
    bool battleWeapons = false;    // the preview's craft starts with both wing weapons
    std::string script;
    DeveloperSettings dev;
    bool help = false;
    bool version = false;
    bool reportStartup = false;  // print the time from process start to the main window's first frame
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
    // The local ad network and the service settings.
    bool adsNoFill = false;
    int adsFailLoads = 0;
    bool adsInstant = false;
    bool adsCheck = false;
    std::vector<std::string> serviceSettings;  // "name=value"
};

// The longest run `--seconds` takes: a year of game time. Anything longer would never end in practice.
inline constexpr double kMaxRunSeconds = 365.0 * 24 * 3600;

// Parses argv; on a mistake returns nothing and sets `error`.
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string usageText();
// "vantorix " and the version number, the same number the settings dialog shows.
std::string versionText();

// Why `path` cannot serve as an input file (a save to import, a script): it is missing, a folder, not a
// regular file or not readable. Nothing when it can be read.
std::optional<std::string> inputFileProblem(const std::string& path);

}  // namespace vx
