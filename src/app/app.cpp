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
#include "app/debug_log.h"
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
#include "ui/tips.h"
#include "ui/ui_mgr.h"

namespace vx {

namespace {

namespace fs = std::filesystem;
constexpr double kHeadlessStep = 1.0 / 60.0;
constexpr eng::Color kClear{14, 40, 70};

std::string dataDir() {
    // Beside the binary first (a build or an install), then the source tree.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::exists(exe.parent_path() / "data" / "planes.csv"))
        return (exe.parent_path() / "data").string();
    return "data";
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

class Runner {
public:
    Runner(const AppOptions& o, GameSession& s, eng::Platform& p) : opt_(o), session_(s), platform_(p) {}

    // The wall clock moves by `by` seconds once the run has lasted `at` seconds (the clock trials).
    void setClockJump(double at, double by) {
        jumpAt_ = at;
        jumpBy_ = by;
    }

    // The bot plays from the next frame on, pushing its events as a player's finger would.
    void setAutoplay(Autoplay* bot) { bot_ = bot; }

    // The run's game time, a script included; unlimited when negative.
    void setTimeLimit(double seconds) { limit_ = seconds; }
    bool timeUp() const { return limit_ >= 0 && elapsed_ + 1e-9 >= limit_; }
    // The player's Quit (the exit confirmation) ends the run as closing the window does.
    void requestQuit() { quitRequested_ = true; }
    // The run is over: the platform quit, the player quit, or the time ran out.
    bool stopped() const { return quit_ || quitRequested_ || timeUp(); }

    void drawFrame() {
        eng::DrawList world, ui;
        // The battle field, when it is in play, under the interface.
        drawBattle(session_.world(), world);
        // Every canvas in one order: dialogs over the windows' effects, the full-screen ad over all.
        eng::Canvas::drawAll(session_.world(), ui);
        platform_.renderer().drawFrame(world, ui, kClear);
        drawnThisFrame_ = true;
    }

    // One frame: the platform's events (the player's and the script's) go in; the frame is drawn when a
    // window shows it or a picture is wanted.
    void frame(bool forceDraw = false) {
        if (bot_) {
            botEvents_.clear();
            bot_->act(lastDt_, botEvents_);
            for (const eng::InputEvent& e : botEvents_) platform_.pushEvent(e);
        }
        events_.clear();
        platform_.pollEvents(events_);
        double dt = kHeadlessStep;
        if (!platform_.headless()) {
            // In the background the game sleeps instead of spinning; otherwise frames are paced to about
            // 60 a second even where the display gives no vertical sync.
            const auto since = std::chrono::steady_clock::now() - last_;
            const auto pace = paused_ ? std::chrono::milliseconds(50) : std::chrono::microseconds(16000);
            if (since < pace) std::this_thread::sleep_for(pace - since);
            const auto now = std::chrono::steady_clock::now();
            dt = std::min(0.1, std::chrono::duration<double>(now - last_).count());
            last_ = now;
        }
        for (const auto& e : events_) {
            if (e.type == eng::InputEvent::Type::Quit) quit_ = true;
            if (e.type == eng::InputEvent::Type::Pause) paused_ = true;
            if (e.type == eng::InputEvent::Type::Resume) paused_ = false;
        }
        platform_.setMultiTouch(session_.world().input().multiTouchEnabled());
        session_.frame(dt, events_);
        elapsed_ += dt;
        if (jumpAt_ && elapsed_ + 1e-9 >= *jumpAt_) {
            session_.mutableClock().shift(jumpBy_);
            jumpAt_.reset();
        }
        lastDt_ = dt;
        drawnThisFrame_ = false;
        // The first frame with the main window up is always drawn: that is when the player sees the game.
        const bool firstMain =
            !startupReported_ && UIMgr::Instance() && UIMgr::Instance()->JudgeWindowActive(UIWindowID::Main);
        if (!platform_.headless() || forceDraw || firstMain) drawFrame();
        if (firstMain) {
            startupReported_ = true;
            if (opt_.reportStartup) {
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                            opt_.processStart)
                                      .count();
                std::printf("startup: %.1f ms from process start to the first frame of the main window\n",
                            ms);
            }
        }
    }
    bool startedUp() const { return startupReported_; }

    bool screenshot(const std::string& path, std::string* err) {
        if (!drawnThisFrame_) drawFrame();
        return platform_.renderer().screenshot(path, err);
    }

    bool quit() const { return quit_; }
    bool quitByPlayer() const { return quit_ || quitRequested_; }
    double elapsed() const { return elapsed_; }
    void resetClock() { last_ = std::chrono::steady_clock::now(); }

    // Runs the script; returns 0 when every expectation held.
    int runScript(const std::vector<ScriptCommand>& cmds, const std::string& file) {
        for (const ScriptCommand& c : cmds) {
            if (quitByPlayer()) break;
            if (timeUp()) {
                std::fprintf(stderr,
                             "%s:%d: the run's --seconds ran out here; the rest of the script was not run\n",
                             file.c_str(), c.line);
                break;
            }
            std::string why;
            if (!step(c, why)) {
                std::fprintf(stderr, "%s:%d: %s\n  %s\n", file.c_str(), c.line, c.text.c_str(), why.c_str());
                return 1;
            }
        }
        return 0;
    }

private:
    bool centre(const std::string& path, eng::Vec2& at, std::string& why) {
        eng::SceneObject* o = session_.world().find(path);
        if (!o) {
            why = "no object at " + path;
            return false;
        }
        if (!o->activeInHierarchy()) {
            why = path + " is not active";
            return false;
        }
        auto* rt = o->get<eng::RectTransform>();
        if (!rt) {
            why = path + " is not a user-interface element";
            return false;
        }
        at = rt->worldCenter();
        return true;
    }
    void push(eng::InputEvent::Type t, eng::Vec2 p) {
        eng::InputEvent e;
        e.type = t;
        e.pointer = 0;
        e.x = p.x;
        e.y = p.y;
        platform_.pushEvent(e);
        last_pos_ = p;
    }
    void pushKey(eng::InputEvent::Type t, eng::Key k) {
        eng::InputEvent e;
        e.type = t;
        e.key = k;
        platform_.pushEvent(e);
    }

    bool step(const ScriptCommand& c, std::string& why) {
        using Op = ScriptCommand::Op;
        using T = eng::InputEvent::Type;
        eng::Vec2 a, b;
        switch (c.op) {
            case Op::Wait: {
                const double until = elapsed_ + c.seconds;
                while (elapsed_ + 1e-9 < until && !stopped()) frame();
                return true;
            }
            case Op::Tap:
                if (!centre(c.a, a, why)) return false;
                push(T::PointerDown, a);
                frame();
                push(T::PointerUp, a);
                frame();
                return true;
            case Op::Press:
                if (!centre(c.a, a, why)) return false;
                push(T::PointerDown, a);
                frame();
                return true;
            case Op::Release:
                push(T::PointerUp, last_pos_);
                frame();
                return true;
            case Op::Drag: {
                if (!centre(c.a, a, why) || !centre(c.b, b, why)) return false;
                push(T::PointerDown, a);
                frame();
                constexpr int kSteps = 12;
                for (int i = 1; i <= kSteps; ++i) {
                    const float k = static_cast<float>(i) / kSteps;
                    push(T::PointerMove, {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
                    frame();
                }
                push(T::PointerUp, b);
                frame();
                return true;
            }
            case Op::Key: {
                auto k = eng::keyFromName(c.a);
                if (!k) {
                    why = "no key named " + c.a;
                    return false;
                }
                pushKey(T::KeyDown, *k);
                frame();
                pushKey(T::KeyUp, *k);
                frame();
                return true;
            }
            case Op::ExpectPref: {
                for (const auto& e : session_.prefs().entries())
                    if (e.key == c.a) {
                        if (e.value == c.b) return true;
                        why = "found " + std::string(eng::prefKindName(e.kind)) + " \"" + e.value + "\"";
                        return false;
                    }
                why = "the key is not stored";
                return false;
            }
            case Op::ExpectActive: {
                eng::SceneObject* o = session_.world().find(c.a);
                if (o && o->activeInHierarchy()) return true;
                why = o ? "found it inactive" : "found no such object";
                return false;
            }
            case Op::ExpectInactive: {
                // Closed, or never built (a dialog not opened yet).
                eng::SceneObject* o = session_.world().find(c.a);
                if (!o || !o->activeInHierarchy()) return true;
                why = "found it active";
                return false;
            }
            case Op::ExpectText: {
                eng::SceneObject* o = session_.world().find(c.a);
                eng::Text* t = o ? o->getInChildren<eng::Text>() : nullptr;
                if (!t) {
                    why = o ? "found no text there" : "found no such object";
                    return false;
                }
                if (t->text == c.b) return true;
                why = "found \"" + t->text + "\"";
                return false;
            }
            case Op::Screenshot:
                return screenshot(c.a, &why);
        }
        return true;
    }

    const AppOptions& opt_;
    GameSession& session_;
    eng::Platform& platform_;
    std::vector<eng::InputEvent> events_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    double elapsed_ = 0;
    bool quit_ = false;
    bool quitRequested_ = false;
    double limit_ = -1;
    bool drawnThisFrame_ = false;
    bool startupReported_ = false;
    bool paused_ = false;
    eng::Vec2 last_pos_;
    Autoplay* bot_ = nullptr;
    std::vector<eng::InputEvent> botEvents_;
    std::optional<double> jumpAt_;
    double jumpBy_ = 0;
    double lastDt_ = kHeadlessStep;
};

// Painted pictures are kept between starts, in a folder named after this build of the game (a new build
// may paint differently); folders of other builds are removed.
std::string spriteCacheDir(const std::string& saveDir) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto size = fs::file_size(exe, ec);
    if (ec) return {};
    const auto stamp = fs::last_write_time(exe, ec).time_since_epoch().count();
    if (ec) return {};
    const std::string name = "sprites-" + std::to_string(size) + "-" + std::to_string(stamp);
    for (auto& e : fs::directory_iterator(saveDir, ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("sprites-", 0) == 0 && n != name) fs::remove_all(e.path(), ec);
    }
    return (fs::path(saveDir) / name).string();
}

std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    const fs::path p = fs::absolute(dir, ec);
    return ec ? dir : p.lexically_normal().string();
}

// A picture that cannot be written is refused before the run, not after an hour of it.
std::optional<std::string> cannotWrite(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return std::string("it is a folder");
    if (const fs::path parent = p.parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return "cannot make the folder " + parent.string() + ": " + ec.message();
    }
    const bool existed = fs::exists(p, ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return std::string(std::strerror(errno));
    std::fclose(f);
    if (!existed) fs::remove(p, ec);
    return std::nullopt;
}

int saveCommands(const AppOptions& o, eng::PrefsStore& prefs, bool& handled) {
    handled = false;
    if (!o.importSave.empty()) {
        std::string text, err;
        if (!readFile(o.importSave, text)) {
            std::fprintf(stderr, "Cannot read %s\n", o.importSave.c_str());
            handled = true;
            return 1;
        }
        auto entries = eng::parseSaveText(text, &err);
        if (!entries) {
            std::fprintf(stderr, "%s: %s; the save was left as it was\n", o.importSave.c_str(), err.c_str());
            handled = true;
            return 1;
        }
        if (entries->empty()) {
            // Replacing a save with nothing would wipe it: an empty file is far likelier a mistake.
            std::fprintf(stderr, "%s holds no keys; the save was left as it was\n", o.importSave.c_str());
            handled = true;
            return 2;
        }
        if (!prefs.replaceAll(*entries)) {
            std::fprintf(stderr, "The save could not be replaced by %s; it was left as it was\n",
                         o.importSave.c_str());
            handled = true;
            return 1;
        }
        std::printf("Imported %zu keys from %s\n", entries->size(), o.importSave.c_str());
        if (o.script.empty() && !o.seconds && !o.dumpPrefs && o.exportSave.empty()) {
            handled = true;
            return 0;
        }
    }
    if (o.dumpPrefs || !o.exportSave.empty()) {
        const std::string text = eng::formatSaveText(prefs.entries());
        if (o.dumpPrefs) std::fwrite(text.data(), 1, text.size(), stdout);
        if (!o.exportSave.empty()) {
            std::ofstream out(o.exportSave, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out) {
                std::fprintf(stderr, "Cannot write %s\n", o.exportSave.c_str());
                handled = true;
                return 1;
            }
        }
        handled = true;
        return 0;
    }
    return 0;
}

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

    std::vector<ScriptCommand> script;
    if (!o.script.empty()) {
        std::string text, err;
        if (!readFile(o.script, text)) {
            std::fprintf(stderr, "Cannot read the script %s\n", o.script.c_str());
            return 1;
        }
        auto parsed = parseScript(text, &err);
        if (!parsed) {
            std::fprintf(stderr, "%s: %s\n", o.script.c_str(), err.c_str());
            return 1;
        }
        script = std::move(*parsed);
    }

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
    std::unique_ptr<DebugLogFile> logFile = DebugLogFile::open(saveDir);
    BattlePreview preview;  // before the session: the battle field keeps pointers into it
    GameSession session(std::move(prefs), std::move(clock), seed);
    session.setTables(std::move(tables));
    if (logFile) session.logRecord = [f = logFile.get()](std::string_view line) { f->write(line); };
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
    if (o.headless) {
        // Pictures of a headless run are taken at the canvas's own size.
        po.windowWidth = 720;
        po.windowHeight = 1280;
    }
    std::string perr;
    auto platform = eng::createSdlPlatform(
        po,
        [](eng::LogLevel level, std::string_view m) {
            if (level == eng::LogLevel::Notice)
                Debugger::Notice(m);
            else
                Debugger::Log(m);
        },
        &perr);
    if (!platform) {
        std::fprintf(stderr, "No display could be opened (%s)\n", perr.c_str());
        return 1;
    }
    art::registerGameSprites(platform->sprites());
    const std::string artCache = spriteCacheDir(saveDir);
    platform->sprites().setCacheDir(artCache);
    const SoundOutputScope sound(session, platform->audio(), artCache);  // made once, then read from the cache

    if (o.battlePreview)
        preview.start(session, o.dev.isOpenLevelTest ? o.dev.index : 1, o.battleWeapons);
    else
        buildLoadingScene(session.world(), o.dev, nullptr);
    Runner runner(o, session, *platform);
    ExitTip::quitApplication = [&runner] { runner.requestQuit(); };
    // `--seconds` bounds the whole run, a script included. Without it a script runs to its end, a window
    // plays until closed, and a headless run only starts up.
    runner.setTimeLimit(o.seconds ? *o.seconds : -1.0);
    if (shift->jumpAt) runner.setClockJump(*shift->jumpAt, shift->jumpBy);
    std::unique_ptr<Autoplay> bot;
    std::ofstream trace;
    if (o.autoplay) {
        bot = std::make_unique<Autoplay>(session, seed);
        runner.setAutoplay(bot.get());
        if (!o.autoplayTrace.empty()) {
            trace.open(o.autoplayTrace, std::ios::trunc);
            if (!trace) {
                std::fprintf(stderr, "Cannot write the trace %s\n", o.autoplayTrace.c_str());
                return 1;
            }
            bot->traceTo(&trace);
        }
    }

    int code = 0;
    if (!script.empty()) code = runner.runScript(script, o.script);
    const bool startUpOnly = o.headless && !o.seconds && script.empty();
    if (startUpOnly)
        while (!runner.stopped() && !runner.startedUp() && runner.elapsed() < 30) runner.frame();
    runner.resetClock();
    if (o.seconds || (script.empty() && !o.headless))
        while (!runner.stopped()) runner.frame();
    // Leaving as a player would: the quit notice records what a quit records.
    if (!runner.quit()) session.world().notifyQuit();
    if (!o.screenshot.empty()) {
        std::string err;
        if (!runner.screenshot(o.screenshot, &err)) {
            std::fprintf(stderr, "Cannot write the screenshot %s: %s\n", o.screenshot.c_str(), err.c_str());
            code = code ? code : 1;
        }
    }
    if (bot && o.autoplayReport) std::printf("%s\n", bot->summary().c_str());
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
    ExitTip::quitApplication = nullptr;
    return code;
}

}  // namespace vx
