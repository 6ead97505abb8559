#include "app/options.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/text/number_text.h"

namespace vx {

std::string usageText() {
    return R"(usage: vantorix [options]

Play:
  --save-dir DIR        where the save lives (default: the platform's preference folder)
  --cache-dir DIR       where painted pictures and made sounds are kept between starts
                        (default: the platform's cache folder; none when --save-dir is given)
  --headless            no window and no sound; frames of 1/60 s run back to back
  --seconds S           run S seconds of game time, a script included, then quit (saving as
                        on quit); at most a year
  --screenshot FILE     write a PNG of the last frame
  --seed N              seed of the random source
  --script FILE         run a scenario script (wait, tap, press, release, drag, key,
                        expect-pref, expect-active, expect-text, screenshot)
  --dump-scene          when the run ends, print the paths of the active objects
  --battle-preview      start straight in a battle, the finger held down on the craft (developers);
                        --test-level N picks its stage
  --battle-weapons      the preview's craft starts with a wing weapon on each side
  --autoplay            a bot plays as a person would, through the same taps and drags: the
                        tutorial, buying, merging, crates and battles (seeded by --seed)
  --autoplay-report     with --autoplay: print one summary line of the bot's run at the end
  --autoplay-gallery    with --autoplay: the bot goes to the gallery at every errand and flies the
                        next level reached in turn, so the stand shows each of them
  --autoplay-trace FILE with --autoplay: write a line per game minute to FILE (seconds, highest
                        plane level, stage, coins, gems, income, quick-buy level and price, free
                        slots, battles won, lost and left)
  --art-sheet FILE      write a PNG of every battle sprite on one 720x1280 sheet and exit

Saves:
  --dump-prefs          print every stored key (key, kind, value; tab-separated) and exit
  --export-save FILE    write the same into FILE and exit
  --import-save FILE    replace the save with FILE (all or nothing)

Ads and services:
  --ads-no-fill         every ad load answers "no fill"
  --ads-fail-loads N    the first N loads of each ad format fail
  --ads-instant         ads load at once and videos end at once (scenario scripts)
  --ads-check           show the developer's ad check panel
  --service-setting NAME=VALUE
                        override one service setting of services.cfg in the save folder

Developer:
  --test-mode           test build switches on (tutorial done, 1000000 gems)
  --test-level N        with --test-mode: start at stage N
  --test-plane N        with --test-mode: fly plane level N with all 12 slots open
  --debug-log           print the game's log on stderr (it always goes to vantorix.log in
                        the save folder)
  --report-startup      print the time from process start to the main window's first frame
  --version             the game's version
  --help                this text
)";
}

std::string versionText() { return std::string("vantorix ") + VX_VERSION; }

std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    auto fail = [&](const std::string& m) -> std::optional<AppOptions> {
        if (error) *error = m;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto integer = [&](long long& out) {
            std::string v;
            if (!value(v)) return false;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc{} && p == v.data() + v.size();
        };
        std::string s;
        long long n = 0;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--dump-prefs")
            o.dumpPrefs = true;
        else if (a == "--dump-scene")
            o.dumpScene = true;
        else if (a == "--battle-preview")
            o.battlePreview = true;
        else if (a == "--battle-weapons")
            o.battleWeapons = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--autoplay-report")
            o.autoplayReport = true;
        else if (a == "--autoplay-gallery")
            o.autoplayGallery = true;
        else if (a == "--test-mode")
            o.dev.isOpenTest = true;
        else if (a == "--debug-log")
            o.dev.isDebug = true;
        else if (a == "--report-startup")
            o.reportStartup = true;
        else if (a == "--ads-no-fill")
            o.adsNoFill = true;
        else if (a == "--ads-instant")
            o.adsInstant = true;
        else if (a == "--ads-check")
            o.adsCheck = true;
        else if (a == "--service-setting") {
            if (!value(s) || s.find('=') == std::string::npos)
                return fail("--service-setting needs NAME=VALUE");
            o.serviceSettings.push_back(s);
        } else if (a == "--ads-fail-loads") {
            if (!integer(n) || n < 0 || n > 1000000) return fail("--ads-fail-loads needs a count");
            o.adsFailLoads = static_cast<int>(n);
        } else if (a == "--save-dir") {
            if (!value(o.saveDir)) return fail("--save-dir needs a folder");
        } else if (a == "--cache-dir") {
            if (!value(o.cacheDir)) return fail("--cache-dir needs a folder");
        } else if (a == "--autoplay-trace") {
            if (!value(o.autoplayTrace)) return fail("--autoplay-trace needs a file");
        } else if (a == "--art-sheet") {
            if (!value(o.artSheet)) return fail("--art-sheet needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a file");
        } else if (a == "--export-save") {
            if (!value(o.exportSave)) return fail("--export-save needs a file");
        } else if (a == "--import-save") {
            if (!value(o.importSave)) return fail("--import-save needs a file");
        } else if (a == "--script") {
            if (!value(o.script)) return fail("--script needs a file");
        } else if (a == "--seconds") {
            if (!value(s)) return fail("--seconds needs a number");
            const double d = eng::parseDouble(s).value_or(-1);
            // Not a number, infinity and other runs that never end fail one of the two.
            if (!(d >= 0) || !(d <= kMaxRunSeconds))
                return fail("--seconds needs a number of seconds from 0 to " +
                            std::to_string(static_cast<long long>(kMaxRunSeconds)) + " (a year), not \"" + s +
                            "\"");
            o.seconds = d;
        } else if (a == "--seed") {
            if (!integer(n) || n < 0) return fail("--seed needs a whole number");
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--test-level") {
            if (!integer(n) || n < 1 || n > 100000) return fail("--test-level needs a stage number");
            o.dev.isOpenLevelTest = true;
            o.dev.index = static_cast<int>(n);
        } else if (a == "--test-plane") {
            if (!integer(n) || n < 1 || n > 40) return fail("--test-plane needs a plane level from 1 to 40");
            o.dev.isOpenTestPlane = true;
            o.dev.planeIndex = static_cast<int>(n);
        } else {
            return fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    if (o.autoplayReport && !o.autoplay) return fail("--autoplay-report needs --autoplay");
    if (o.autoplayGallery && !o.autoplay) return fail("--autoplay-gallery needs --autoplay");
    if (!o.autoplayTrace.empty() && !o.autoplay) return fail("--autoplay-trace needs --autoplay");
    return o;
}

// The tests run from the broadest to the narrowest so that the message names the most specific
// reason: a folder is not a regular file either, and would get the vaguer text if the order were
// changed.
std::optional<std::string> inputFileProblem(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code passed in, status reports a failure through its result instead of
    // throwing.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return path + " does not exist";
    if (fs::is_directory(st)) return path + " is a folder, not a file";
    if (!fs::is_regular_file(st)) return path + " is not a regular file";
    // Opening the file is what tests the right to read it. The kind of file is settled first
    // because some platforms let a stream open a folder. The stream is a temporary and closes at
    // once, so the answer describes only this moment.
    if (!std::ifstream(path, std::ios::binary)) return path + " cannot be read";
    return std::nullopt;
}

}  // namespace vx
