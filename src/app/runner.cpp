#include "app/runner.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "app/autoplay.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"
#include "game/battle_drawing.h"
#include "presentation/sound_manager.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;
constexpr eng::Color kClear{14, 40, 70};

}  // namespace

void Runner::drawFrame() {
    eng::DrawList world, ui;
    // The battle field, when it is in play, under the interface.
    drawBattle(session_.world(), world);
    // Every canvas in one order: dialogs over the windows' effects, the full-screen ad over all.
    eng::Canvas::drawAll(session_.world(), ui);
    platform_.renderer().drawFrame(world, ui, kClear);
}

double Runner::frameInterval() const {
    if (!startupReported_) return 0;  // the loading screen: its frames as fast as they come
    const bool battle = UIMgr::Instance() && UIMgr::Instance()->JudgeWindowActive(UIWindowID::Playing);
    if (battle || session_.world().input().pointerHeld()) return 1.0 / 60.0;
    return SoundManager::Instance().GetBatterySaverStatus() ? 1.0 / 30.0 : 1.0 / 60.0;
}

bool Runner::pace() {
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - last_).count();
    if (platform_.pacesFrames()) {
        // The browser calls at the display's rate: a call well before the interval is let go by.
        return paused_ || since + 0.004 >= frameInterval();
    }
    if (paused_) {
        // In the background the game sleeps until something happens; no frames pass meanwhile.
        if (!bot_) platform_.waitForEvent(250);
        return true;
    }
    const double interval = frameInterval();
    if (since < interval) std::this_thread::sleep_for(std::chrono::duration<double>(interval - since));
    return true;
}

void Runner::markStartedUp() {
    startupReported_ = true;
    if (opt_.reportStartup) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opt_.processStart)
                .count();
        std::printf("startup: %.1f ms from process start to the first frame of the main window\n", ms);
    }
    if (onStartedUp_) {
        auto f = std::move(onStartedUp_);
        onStartedUp_ = nullptr;
        f();
    }
}

void Runner::frame(bool forceDraw) {
    frameOnce(forceDraw);
    // The browser gives the game one call a display frame: while it loads, the loading screen's steps
    // are run several to a call, so the start does not wait on the display's pace.
    if (!platform_.headless() && platform_.pacesFrames()) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(12);
        while (!startupReported_ && !stopped() && std::chrono::steady_clock::now() < until) frameOnce(false);
    }
}

void Runner::frameOnce(bool forceDraw) {
    const bool window = !platform_.headless();
    if (window && !pace()) return;
    if (bot_) {
        botEvents_.clear();
        bot_->act(lastDt_, botEvents_);
        for (const eng::InputEvent& e : botEvents_) platform_.pushEvent(e);
    }
    events_.clear();
    platform_.pollEvents(events_);
    double dt = kHeadlessStep;
    double real = dt;
    if (window) {
        const auto now = std::chrono::steady_clock::now();
        real = std::chrono::duration<double>(now - last_).count();
        // The loading screen steps as a headless run does, a sixtieth of a second a frame, as fast as
        // the frames come: the same start in fewer real moments.
        dt = startupReported_ ? std::min(0.1, real) : kHeadlessStep;
        last_ = now;
    }
    const bool wasPaused = paused_;
    for (const auto& e : events_) {
        if (e.type == eng::InputEvent::Type::Quit) quit_ = true;
        if (e.type == eng::InputEvent::Type::Pause) paused_ = true;
        if (e.type == eng::InputEvent::Type::Resume) paused_ = false;
    }
    if (window && wasPaused && paused_ && events_.empty()) {
        // Away, with nothing to tell the game: no frame, nothing drawn; the run's time still counts.
        elapsed_ += real;
        return;
    }
    platform_.setMultiTouch(session_.world().input().multiTouchEnabled());
    session_.frame(dt, events_);
    // What the frame committed is handed on at once, where the platform's storage needs telling.
    if (const uint64_t commits = session_.prefs().commitCount(); commits != savedCommits_) {
        savedCommits_ = commits;
        platform_.saveChanged();
    }
    elapsed_ += dt;
    if (jumpAt_ && elapsed_ + 1e-9 >= *jumpAt_) {
        session_.mutableClock().shift(jumpBy_);
        jumpAt_.reset();
    }
    lastDt_ = dt;
    // The first frame with the main window up is always drawn: that is when the player sees the game.
    const bool firstMain =
        !startupReported_ && UIMgr::Instance() && UIMgr::Instance()->JudgeWindowActive(UIWindowID::Main);
    bool draw = forceDraw || firstMain;
    if (window && !paused_) {
        // While the game loads, a picture every thirtieth of a second is all the loading bar needs.
        const auto now = std::chrono::steady_clock::now();
        draw = draw || startupReported_ || lastDraw_ == std::chrono::steady_clock::time_point{} ||
               now - lastDraw_ >= std::chrono::milliseconds(33);
    }
    if (draw) {
        drawFrame();
        lastDraw_ = std::chrono::steady_clock::now();
    }
    // Where no main window comes (the battle preview), the first picture is where the game starts.
    if (firstMain || (!startupReported_ && opt_.battlePreview && draw)) markStartedUp();
}

bool Runner::screenshot(const std::string& path, std::string* err) {
    // The state on screen drawn again, into a picture that can be read back.
    platform_.renderer().captureNextFrame();
    drawFrame();
    return platform_.renderer().screenshot(path, err);
}

int Runner::runScript(const std::vector<ScriptCommand>& cmds, const std::string& file) {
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

bool Runner::centre(const std::string& path, eng::Vec2& at, std::string& why) {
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

void Runner::push(eng::InputEvent::Type t, eng::Vec2 p) {
    eng::InputEvent e;
    e.type = t;
    e.pointer = 0;
    e.x = p.x;
    e.y = p.y;
    platform_.pushEvent(e);
    last_pos_ = p;
}

void Runner::pushKey(eng::InputEvent::Type t, eng::Key k) {
    eng::InputEvent e;
    e.type = t;
    e.key = k;
    platform_.pushEvent(e);
}

bool Runner::step(const ScriptCommand& c, std::string& why) {
    using Op = ScriptCommand::Op;
    switch (c.op) {
        case Op::Wait: {
            const double until = elapsed_ + c.seconds;
            while (elapsed_ + 1e-9 < until && !stopped()) frame();
            return true;
        }
        case Op::Screenshot:
            return screenshot(c.a, &why);
        case Op::ExpectPref:
        case Op::ExpectActive:
        case Op::ExpectInactive:
        case Op::ExpectText:
            return expect(c, why);
        default:
            return playInput(c, why);
    }
}

bool Runner::playInput(const ScriptCommand& c, std::string& why) {
    using Op = ScriptCommand::Op;
    using T = eng::InputEvent::Type;
    eng::Vec2 a, b;
    switch (c.op) {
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
        default:
            return true;
    }
}

bool Runner::expect(const ScriptCommand& c, std::string& why) {
    using Op = ScriptCommand::Op;
    switch (c.op) {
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
        default:
            return true;
    }
}

}  // namespace vx
