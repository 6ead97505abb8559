#include "app/app.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/autoplay.h"
#include "app/battle_preview.h"
#include "app/cache_dir.h"
#include "app/debug_log.h"
#include "app/runner.h"
#include "app/save_commands.h"
#include "app/script.h"
#include "core/config/game_tables.h"
#include "core/game_session.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "game/battle_drawing.h"
#include "game/game_scene.h"
#include "presentation/art/battle_sheet.h"
#include "presentation/art/game_sprites.h"
#include "presentation/sound_sys.h"
#include "services/local_services.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

std::string dataDir() {
    // Beside the binary first (a build or an install), then the source tree.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::exists(exe.parent_path() / "data" / "planes.csv"))
        return (exe.parent_path() / "data").string();
    return "data";
}

std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    const fs::path p = fs::absolute(dir, ec);
    return ec ? dir : p.lexically_normal().string();
}

// Everything one run of the game holds, in the order it is made (and the reverse of its end). The
// battle preview comes before the session: the battle field keeps pointers into it.
struct GameRun {
    explicit GameRun(const AppOptions& o) : options(o) {}
    AppOptions options;  // the runner's, which outlives the command line's in a browser
    std::vector<ScriptCommand> script;
    std::unique_ptr<DebugLogFile> logFile;
    BattlePreview preview;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<eng::Platform> platform;
    std::optional<SoundOutputScope> sound;
    std::unique_ptr<Runner> runner;
    std::unique_ptr<Autoplay> bot;
    std::ofstream trace;
    int code = 0;
};

int finishRun(GameRun& run, const AppOptions& o, const std::string& saveDir, bool startUpOnly);

// What the pictures may hold. A drawn picture lives on as its texture, so painted pixels linger only
// until they are uploaded (or for whoever reads them without drawing): a screen's worth. The textures
// hold what one screen draws (the main screen with a full turn of its model: about 16 MB; a battle
// about 20 MB), so that a screen at rest repaints nothing; the way to a battle and back repaints what
// the other screen needed (a few milliseconds, from the cache folder). A phone gives a game about 150 MB
// in all; under a software GL the program, its libraries and the driver take about 110 MB of that.
constexpr size_t kPictureBudget = 8u << 20;
constexpr size_t kTextureBudget = 24u << 20;

}  // namespace

int runGame(const AppOptions& o) {
    if (!o.artSheet.empty()) {
        eng::SpriteRegistry sprites;
        art::registerGameSprites(sprites);
        std::string why;
        if (!art::writePng(art::paintBattleSheet(sprites), o.artSheet, &why)) {
            std::fprintf(stderr, "vantorix: the art sheet %s cannot be written: %s\n", o.artSheet.c_str(),
                         why.c_str());
            return 2;
        }
        return 0;
    }
    if (!o.screenshot.empty())
        if (auto why = cannotWrite(o.screenshot)) {
            std::fprintf(stderr, "vantorix: the screenshot %s cannot be written: %s\n", o.screenshot.c_str(),
                         why->c_str());
            return 2;
        }
    // Headless runs are the same pixels a window shows, without the window.
    std::string saveDir = o.saveDir.empty() ? eng::defaultSaveDir() : o.saveDir;
    if (saveDir.empty()) saveDir = ".";
    // Input files are checked before the save is touched: a folder or a device read as a file is empty.
    for (const std::string* input : {&o.importSave, &o.script}) {
        if (input->empty()) continue;
        if (auto problem = inputFileProblem(*input)) {
            std::fprintf(stderr, "Refused: %s\n", problem->c_str());
            return 2;
        }
    }
    // A script that would stop halfway (a key with no name, a picture that cannot be written) and a
    // service setting that does not exist are refused before the save is opened, or its log started.
    std::vector<ScriptCommand> script;
    if (!o.script.empty()) {
        std::string err;
        auto parsed = loadScript(o.script, &err);
        if (!parsed) {
            std::fprintf(stderr, "Refused: %s\n", err.c_str());
            return 2;
        }
        script = std::move(*parsed);
    }
    if (auto err = checkServiceSettingOverrides(o.serviceSettings)) {
        std::fprintf(stderr, "vantorix: %s\n", err->c_str());
        return 2;
    }
    std::string notice;
    auto log = [](eng::LogLevel, std::string_view m) { Debugger::LogError(m); };
    std::unique_ptr<eng::PrefsStore> prefs =
        eng::openSqlitePrefs((fs::path(saveDir) / "vantorix.db").string(), log, &notice);
    if (!prefs) {
        std::fprintf(stderr, "Cannot open or create a save in %s\n", saveDir.c_str());
        return 1;
    }
    if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
    bool handled = false;
    const int saveResult = saveCommands(o, *prefs, handled);
    if (handled) return saveResult;

    auto run = std::make_shared<GameRun>(o);
    run->script = std::move(script);

    auto tables = std::make_unique<GameTables>();
    if (auto err = loadGameTables(dataDir(), *tables)) {
        std::fprintf(stderr, "The game cannot start: %s\n", err->c_str());
        return 1;
    }

    // The clock trials move the wall clock from the environment; nobody else sets these.
    std::string clockError;
    const auto shift =
        eng::parseClockShift(std::getenv("VX_CLOCK_OFFSET"), std::getenv("VX_CLOCK_JUMP"), &clockError);
    if (!shift) {
        std::fprintf(stderr, "vantorix: %s\n", clockError.c_str());
        return 2;
    }
    std::unique_ptr<eng::WallClock> clock;
    if (o.headless)  // game time outruns real time
        clock = std::make_unique<eng::ManualClock>(eng::SystemClock(shift->offset).now());
    else
        clock = std::make_unique<eng::SystemClock>(shift->offset);
    const uint64_t seed =
        o.seedGiven ? o.seed
                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The log is the developer's: on stderr only when asked for, always in the save folder's log file
    // (which outlives the session, whose last lines it takes).
    run->logFile = DebugLogFile::open(saveDir);
    run->session = std::make_unique<GameSession>(std::move(prefs), std::move(clock), seed);
    GameSession& session = *run->session;
    session.saveOpenNotice = notice;
    session.setTables(std::move(tables));
    if (run->logFile) session.logRecord = [f = run->logFile.get()](std::string_view line) { f->write(line); };
    if (!o.dev.isDebug) session.logOutput = nullptr;
    // The desktop's stand-ins for the ad network and the reporting services, with their settings.
    LocalServiceOptions services;
    services.ads = {o.adsNoFill, o.adsFailLoads, o.adsInstant};
    services.adCheckPanel = o.adsCheck;
    services.settingOverrides = o.serviceSettings;
    if (auto err = installLocalServices(saveDir, services)) {
        std::fprintf(stderr, "vantorix: %s\n", err->c_str());
        return 2;
    }

    eng::PlatformOptions po;
    po.headless = o.headless;
    po.sound = !o.headless;
    // A window shows its first frames before the sound device opens and the sounds are made.
    po.deferSound = !o.headless;
    po.pictureBudget = kPictureBudget;
    po.textureBudget = kTextureBudget;
    if (o.headless) {
        // Pictures of a headless run are taken at the canvas's own size.
        po.windowWidth = 720;
        po.windowHeight = 1280;
    }
    std::string perr;
    run->platform = eng::createSdlPlatform(
        po,
        [](eng::LogLevel level, std::string_view m) {
            if (level == eng::LogLevel::Notice)
                Debugger::Notice(m);
            else
                Debugger::Log(m);
        },
        &perr);
    if (!run->platform) {
        std::fprintf(stderr, "No display could be opened (%s)\n", perr.c_str());
        return 1;
    }
    eng::Platform* platform = run->platform.get();
    platform->attachSession(session.world(), session.prefs());
    art::registerGameSprites(platform->sprites());
    // Painted pictures and made sounds are kept between starts, away from the save.
    const std::string artCache = buildCacheDir(
        cacheRootDir(o.cacheDir, !o.saveDir.empty(), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")),
        saveDir);
    platform->sprites().setCacheDir(artCache);
    // The sounds are made once, then read from the cache; in a window, once its first frames are up.
    auto startSound = [r = run.get(), artCache] {
        r->platform->openSound();
        r->sound.emplace(*r->session, r->platform->audio(), artCache);
    };
    if (o.headless) startSound();

    if (o.battlePreview)
        run->preview.start(session, o.dev.isOpenLevelTest ? o.dev.index : 1, o.battleWeapons);
    else
        buildLoadingScene(session.world(), o.dev, nullptr);
    run->runner = std::make_unique<Runner>(run->options, session, *platform);
    Runner& runner = *run->runner;
    if (!o.headless) runner.setOnStartedUp(startSound);
    session.quitGame = [r = &runner] { r->requestQuit(); };
    // `--seconds` bounds the whole run, a script included. Without it a script runs to its end, a window
    // plays until closed, and a headless run only starts up.
    runner.setTimeLimit(o.seconds ? *o.seconds : -1.0);
    if (shift->jumpAt) runner.setClockJump(*shift->jumpAt, shift->jumpBy);
    if (o.autoplay) {
        run->bot = std::make_unique<Autoplay>(session, seed);
        runner.setAutoplay(run->bot.get());
        if (o.autoplayGallery) run->bot->tourGallery();
        if (!o.autoplayTrace.empty()) {
            run->trace.open(o.autoplayTrace, std::ios::trunc);
            if (!run->trace) {
                std::fprintf(stderr, "Cannot write the trace %s\n", o.autoplayTrace.c_str());
                return 1;
            }
            run->bot->traceTo(&run->trace);
        }
    }

    if (!run->script.empty()) run->code = runner.runScript(run->script, o.script);
    const bool startUpOnly = o.headless && !o.seconds && run->script.empty();
    if (startUpOnly)
        while (!runner.stopped() && !runner.startedUp() && runner.elapsed() < 30) runner.frame();
    runner.resetClock();
    // The run's end, once its frames are over. The run owns everything the frames use, so in a browser,
    // where the loop outlives this call, it lives on with them.
    auto finish = [run, o, saveDir, startUpOnly] { run->code = finishRun(*run, o, saveDir, startUpOnly); };
    if (o.seconds || (run->script.empty() && !o.headless)) {
        eng::runMainLoop(
            [run] {
                if (run->runner->stopped()) return false;
                run->runner->frame();
                return true;
            },
            finish);
    } else {
        finish();
    }
    return run->code;
}

namespace {

int finishRun(GameRun& run, const AppOptions& o, const std::string& saveDir, bool startUpOnly) {
    GameSession& session = *run.session;
    Runner& runner = *run.runner;
    int code = run.code;
    // Leaving as a player would: the quit notice records what a quit records.
    if (!runner.quit()) session.world().notifyQuit();
    if (!o.screenshot.empty()) {
        std::string err;
        if (!runner.screenshot(o.screenshot, &err)) {
            std::fprintf(stderr, "Cannot write the screenshot %s: %s\n", o.screenshot.c_str(), err.c_str());
            code = code ? code : 1;
        }
    }
    if (run.bot && o.autoplayReport) std::printf("%s\n", run.bot->summary().c_str());
    if (o.dumpScene)
        for (const std::string& path : session.world().activePaths()) std::printf("%s\n", path.c_str());
    // Progress that could not be saved is tried once more; a run that still leaves it unsaved must not
    // look like a good one.
    session.prefs().flush();
    if (auto reason = session.prefs().unsavedReason()) {
        std::fprintf(stderr, "Your progress can't be saved: %s\n", reason->c_str());
        code = code ? code : 1;
    }
    // A headless run asked for nothing else has shown nothing: say what happened and what to do.
    if (startUpOnly && o.screenshot.empty() && !o.dumpScene && !o.reportStartup)
        std::printf(
            "Ran headless for 0 s (start-up only). Use --seconds S to play headless longer, or run with a "
            "display. The save is in %s\n",
            absoluteDir(saveDir).c_str());
    run.platform->saveChanged();
    return code;
}

}  // namespace

}  // namespace vx
