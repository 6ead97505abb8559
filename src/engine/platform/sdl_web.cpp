// The browser build's loop and the page's calls into the game (see sdl_web.h). Only the browser build
// compiles this; the page's own half is web/shell.js.
#ifdef __EMSCRIPTEN__
#include "engine/platform/sdl_web.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
    bool running = false;
    // Script time of the latest frames, for the page's figures.
    std::array<double, 240> ms{};
    size_t count = 0;
};

struct Attached {
    World* world = nullptr;
    PrefsStore* prefs = nullptr;
    Platform* platform = nullptr;
};

Loop& loop() {
    static Loop l;
    return l;
}

Attached& attached() {
    static Attached a;
    return a;
}

// The answer of the last call that returns text (the page copies it at once).
std::string& answer() {
    static std::string s;
    return s;
}

void stopLoop() {
    Loop& l = loop();
    if (!l.running) return;
    l.running = false;
    emscripten_cancel_main_loop();
}

void frameCallback() {
    Loop& l = loop();
    if (!l.running) return;
    const double start = emscripten_get_now();
    const bool more = l.frame && l.frame();
    l.ms[l.count++ % l.ms.size()] = emscripten_get_now() - start;
    if (more) return;
    stopLoop();
    if (l.done) l.done();
    // The page's calls find no game from here on: what the run owned is gone with it.
    attached() = Attached{};
    l.frame = nullptr;
    l.done = nullptr;
    EM_ASM({
        if (Module.vxExited) Module.vxExited();
    });
}

void pushKey(Key k) {
    Platform* p = attached().platform;
    if (!p) return;
    InputEvent down{InputEvent::Type::KeyDown};
    down.key = k;
    InputEvent up{InputEvent::Type::KeyUp};
    up.key = k;
    p->pushEvent(down);
    p->pushEvent(up);
}

}  // namespace

void runMainLoop(std::function<bool()> frame, std::function<void()> done) {
    Loop& l = loop();
    l.frame = std::move(frame);
    l.done = std::move(done);
    l.running = true;
    // 0: at the display's pace (the page's animation frames); the browser stops them in a hidden tab.
    emscripten_set_main_loop(frameCallback, 0, 0);
}

namespace web {

void saveChanged() {
    EM_ASM({
        if (Module.vxSaveChanged) Module.vxSaveChanged();
    });
}

void attach(World& world, PrefsStore& prefs, Platform& platform) {
    attached() = Attached{&world, &prefs, &platform};
}

}  // namespace web

}  // namespace eng

extern "C" {

// The rectangle of the interface element at `path` (a slash path as the scenario scripts use), in the
// canvas's drawing-buffer pixels: {"x","y","w","h","active"}; "null" when there is no such element.
EMSCRIPTEN_KEEPALIVE const char* vx_rect(const char* path) {
    using namespace eng;
    std::string& out = answer();
    out = "null";
    Attached& a = attached();
    if (!a.world || !a.platform || !path) return out.c_str();
    SceneObject* o = a.world->find(path);
    auto* rt = o ? o->get<RectTransform>() : nullptr;
    if (!rt) return out.c_str();
    const RectF r = rt->worldRect();
    const Letterbox box = a.platform->renderer().letterbox();
    float x0, y0, x1, y1;
    box.toPixels(r.x, r.y, x0, y0);
    box.toPixels(r.x + r.w, r.y + r.h, x1, y1);
    out = fmt::format(R"({{"x":{},"y":{},"w":{},"h":{},"active":{}}})", x0, y0, x1 - x0, y1 - y0,
                      o->activeInHierarchy() ? "true" : "false");
    return out.c_str();
}

// What the interface element at `path` (or the first text under it) says, or nothing (null) where there
// is no such element or no text.
EMSCRIPTEN_KEEPALIVE const char* vx_text(const char* path) {
    eng::World* world = eng::attached().world;
    eng::SceneObject* o = world && path ? world->find(path) : nullptr;
    eng::Text* t = o ? o->getInChildren<eng::Text>() : nullptr;
    if (!t) return nullptr;
    eng::answer() = t->text;
    return eng::answer().c_str();
}

// A stored key's value as text, or nothing (null) when the key is not stored.
EMSCRIPTEN_KEEPALIVE const char* vx_pref(const char* key) {
    eng::PrefsStore* prefs = eng::attached().prefs;
    if (!prefs || !key) return nullptr;
    for (const eng::PrefEntry& e : prefs->entries())
        if (e.key == key) {
            eng::answer() = e.value;
            return eng::answer().c_str();
        }
    return nullptr;
}

// The whole save in its text form (the same as --export-save writes).
EMSCRIPTEN_KEEPALIVE const char* vx_export_save() {
    eng::PrefsStore* prefs = eng::attached().prefs;
    eng::answer() = prefs ? eng::formatSaveText(prefs->entries()) : std::string();
    return eng::answer().c_str();
}

// Replaces the save by `text`, all or nothing, as --import-save does: "" when it was replaced (the game
// then stops, so that nothing it still holds is written over the import, and the page reloads), else why
// not.
EMSCRIPTEN_KEEPALIVE const char* vx_import_save(const char* text) {
    std::string& out = eng::answer();
    eng::PrefsStore* prefs = eng::attached().prefs;
    if (!prefs || !text) {
        out = "The game is not running.";
        return out.c_str();
    }
    std::string err;
    auto entries = eng::parseSaveText(text, &err);
    if (!entries) {
        out = "That file is not a Vantorix save (" + err + "); your save was left as it was.";
    } else if (entries->empty()) {
        out = "That file holds no keys; your save was left as it was.";
    } else if (!prefs->replaceAll(*entries)) {
        out = "The save could not be replaced; it was left as it was.";
    } else {
        out.clear();
        eng::stopLoop();
    }
    return out.c_str();
}

// The page goes out of sight (another tab, another app, the screen off): the browser stops its animation
// frames at once, so the game is told now and given one frame to pause and save, as minimising does.
EMSCRIPTEN_KEEPALIVE void vx_background() {
    if (!eng::loop().running) return;
    if (eng::Platform* p = eng::attached().platform)
        p->pushEvent(eng::InputEvent{eng::InputEvent::Type::Pause});
    eng::frameCallback();
}

// What became of the page's last copy of the save into the browser's storage: the player is told of a
// refusal (a full quota) as of any save that fails, and the next copy kept ends it.
EMSCRIPTEN_KEEPALIVE void vx_storage_failed(const char* reason) {
    if (eng::PrefsStore* prefs = eng::attached().prefs) prefs->storageFailed(reason ? reason : "");
}
EMSCRIPTEN_KEEPALIVE void vx_storage_kept() {
    if (eng::PrefsStore* prefs = eng::attached().prefs) prefs->storageRecovered();
}

// The phone's back gesture, as the game's back key.
EMSCRIPTEN_KEEPALIVE void vx_back() { eng::pushKey(eng::Key::Escape); }

// Another tab takes the game over: this one goes to the background as a player leaving would (the
// game saves what a pause saves), then stops for good.
EMSCRIPTEN_KEEPALIVE void vx_hand_over() {
    if (!eng::loop().running) return;
    vx_background();
    eng::stopLoop();
    eng::web::saveChanged();
}

// The script time of the latest frames: {"frames","mean","p50","p95","max"} in milliseconds.
EMSCRIPTEN_KEEPALIVE const char* vx_frame_times() {
    eng::Loop& l = eng::loop();
    const size_t n = std::min(l.count, l.ms.size());
    std::array<double, 240> sorted = l.ms;
    std::sort(sorted.begin(), sorted.begin() + static_cast<long>(n));
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += sorted[i];
    auto at = [&](double q) {
        return n ? sorted[std::min(n - 1, static_cast<size_t>(q * static_cast<double>(n)))] : 0.0;
    };
    eng::answer() =
        fmt::format(R"({{"frames":{},"mean":{:.3f},"p50":{:.3f},"p95":{:.3f},"max":{:.3f}}})", l.count,
                    n ? sum / static_cast<double>(n) : 0.0, at(0.5), at(0.95), n ? sorted[n - 1] : 0.0);
    return eng::answer().c_str();
}

// Clears the frame figures, so that a measurement covers only what follows.
EMSCRIPTEN_KEEPALIVE void vx_frame_times_reset() { eng::loop().count = 0; }

}  // extern "C"
#endif
