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
    uint64_t seed = 0;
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

namespace {

// `--art-sheet`: the battle's sprites painted into one picture, and nothing else.
int writeArtSheet(const std::string& path) {
    eng::SpriteRegistry sprites;
    art::registerGameSprites(sprites);
    std::string why;
    if (!art::writePng(art::paintBattleSheet(sprites), path, &why)) {
        std::fprintf(stderr, "vantorix: the art sheet %s cannot be written: %s\n", path.c_str(), why.c_str());
        return 2;
    }
    return 0;
}

// What the command line asks that cannot be done, refused before the save is opened or its log started:
// a screenshot that cannot be written, an input file that is a folder or a device, a script that would
// stop halfway (a key with no name, a picture that cannot be written), a service setting that does not
// exist. Fills `script` with the parsed script.
std::optional<int> refuseBadRequest(const AppOptions& o, std::vector<ScriptCommand>& script) {
    if (!o.screenshot.empty())
        if (auto why = cannotWrite(o.screenshot)) {
            std::fprintf(stderr, "vantorix: the screenshot %s cannot be written: %s\n", o.screenshot.c_str(),
                         why->c_str());
            return 2;
        }
    for (const std::string* input : {&o.importSave, &o.script}) {
        if (input->empty()) continue;
        if (auto problem = inputFileProblem(*input)) {
            std::fprintf(stderr, "Refused: %s\n", problem->c_str());
            return 2;
        }
    }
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
    return std::nullopt;
}

// The session over the opened save: the tables, the clock (moved by the clock trials' environment), the
// seed, the log file and the desktop's stand-ins for the ad network and the reporting services.
std::optional<int> startSession(GameRun& run, const AppOptions& o, const std::string& saveDir,
                                std::unique_ptr<eng::PrefsStore> prefs, const std::string& notice,
                                std::optional<eng::ClockShift>& shift) {
    auto tables = std::make_unique<GameTables>();
    if (auto err = loadGameTables(dataDir(), *tables)) {
        std::fprintf(stderr, "The game cannot start: %s\n", err->c_str());
        return 1;
    }
    // The clock trials move the wall clock from the environment; nobody else sets these.
    std::string clockError;
    shift = eng::parseClockShift(std::getenv("VX_CLOCK_OFFSET"), std::getenv("VX_CLOCK_JUMP"), &clockError);
    if (!shift) {
        std::fprintf(stderr, "vantorix: %s\n", clockError.c_str());
        return 2;
    }
    std::unique_ptr<eng::WallClock> clock;
    if (o.headless)  // game time outruns real time
        clock = std::make_unique<eng::ManualClock>(eng::SystemClock(shift->offset).now());
    else
        clock = std::make_unique<eng::SystemClock>(shift->offset);
    run.seed = o.seedGiven
                   ? o.seed
                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The log is the developer's: on stderr only when asked for, always in the save folder's log file
    // (which outlives the session, whose last lines it takes).
    run.logFile = DebugLogFile::open(saveDir);
    run.session = std::make_unique<GameSession>(std::move(prefs), std::move(clock), run.seed);
    GameSession& session = *run.session;
    session.saveOpenNotice = notice;
    session.setTables(std::move(tables));
    if (run.logFile) session.logRecord = [f = run.logFile.get()](std::string_view line) { f->write(line); };
    if (!o.dev.isDebug) session.logOutput = nullptr;
    LocalServiceOptions services;
    services.ads = {o.adsNoFill, o.adsFailLoads, o.adsInstant};
    services.adCheckPanel = o.adsCheck;
    services.settingOverrides = o.serviceSettings;
    if (auto err = installLocalServices(saveDir, services)) {
        std::fprintf(stderr, "vantorix: %s\n", err->c_str());
        return 2;
    }
    return std::nullopt;
}

// The window (or the headless canvas), its pictures and, in a window once its first frames are up, its
// sounds. Painted pictures and made sounds are kept between starts, away from the save.
std::optional<int> openPlatform(GameRun& run, const AppOptions& o, const std::string& saveDir,
                                std::function<void()>& startSound) {
    eng::PlatformOptions po;
    po.headless = o.headless;
    po.sound = !o.headless;
    po.deferSound = !o.headless;
    po.pictureBudget = kPictureBudget;
    po.textureBudget = kTextureBudget;
    if (o.headless) {
        // Pictures of a headless run are taken at the canvas's own size.
        po.windowWidth = 720;
        po.windowHeight = 1280;
    }
    std::string perr;
    run.platform = eng::createSdlPlatform(
        po,
        [](eng::LogLevel level, std::string_view m) {
            if (level == eng::LogLevel::Notice)
                Debugger::Notice(m);
            else
                Debugger::Log(m);
        },
        &perr);
    if (!run.platform) {
        std::fprintf(stderr, "No display could be opened (%s)\n", perr.c_str());
        return 1;
    }
    run.platform->attachSession(run.session->world(), run.session->prefs());
    art::registerGameSprites(run.platform->sprites());
    const std::string artCache = buildCacheDir(
        cacheRootDir(o.cacheDir, !o.saveDir.empty(), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")),
        saveDir);
    run.platform->sprites().setCacheDir(artCache);
    startSound = [r = &run, artCache] {
        r->platform->openSound();
        r->sound.emplace(*r->session, r->platform->audio(), artCache);
    };
    if (o.headless) startSound();
    return std::nullopt;
}

// The first scene, the runner and what drives it besides the player: the bot and its trace, a script.
std::optional<int> startRunner(GameRun& run, const AppOptions& o, const eng::ClockShift& shift,
                               const std::function<void()>& startSound) {
    GameSession& session = *run.session;
    if (o.battlePreview)
        run.preview.start(session, o.dev.isOpenLevelTest ? o.dev.index : 1, o.battleWeapons);
    else
        buildLoadingScene(session.world(), o.dev, nullptr);
    run.runner = std::make_unique<Runner>(run.options, session, *run.platform);
    Runner& runner = *run.runner;
    if (!o.headless) runner.setOnStartedUp(startSound);
    session.quitGame = [r = &runner] { r->requestQuit(); };
    // `--seconds` bounds the whole run, a script included. Without it a script runs to its end, a window
    // plays until closed, and a headless run only starts up.
    runner.setTimeLimit(o.seconds ? *o.seconds : -1.0);
    if (shift.jumpAt) runner.setClockJump(*shift.jumpAt, shift.jumpBy);
    if (o.autoplay) {
        run.bot = std::make_unique<Autoplay>(session, run.seed);
        runner.setAutoplay(run.bot.get());
        if (o.autoplayGallery) run.bot->tourGallery();
        if (!o.autoplayTrace.empty()) {
            run.trace.open(o.autoplayTrace, std::ios::trunc);
            if (!run.trace) {
                std::fprintf(stderr, "Cannot write the trace %s\n", o.autoplayTrace.c_str());
                return 1;
            }
            run.bot->traceTo(&run.trace);
        }
    }
    if (!run.script.empty()) run.code = runner.runScript(run.script, o.script);
    return std::nullopt;
}

}  // namespace

int runGame(const AppOptions& o) {
    if (!o.artSheet.empty()) return writeArtSheet(o.artSheet);
    std::vector<ScriptCommand> script;
    if (auto refused = refuseBadRequest(o, script)) return *refused;
    // Headless runs are the same pixels a window shows, without the window.
    std::string saveDir = o.saveDir.empty() ? eng::defaultSaveDir() : o.saveDir;
    if (saveDir.empty()) saveDir = ".";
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
    std::optional<eng::ClockShift> shift;
    std::function<void()> startSound;
    if (auto code = startSession(*run, o, saveDir, std::move(prefs), notice, shift)) return *code;
    if (auto code = openPlatform(*run, o, saveDir, startSound)) return *code;
    if (auto code = startRunner(*run, o, *shift, startSound)) return *code;

    Runner& runner = *run->runner;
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
