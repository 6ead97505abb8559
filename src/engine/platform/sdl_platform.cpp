// The SDL platform: window (or offscreen surface), event pump, renderer and sound.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/audio/sdl_audio.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_subsystem.h"
#include "engine/render/sdl_gl_probe.h"
#include "engine/render/sdl_renderer.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/sdl_web.h"
#endif

namespace eng {

namespace {

// Injected mouse events are tagged in `which` (never SDL_TOUCH_MOUSEID, so they are not taken for
// mouse-from-touch) with a serial below the tag; the serial finds the exact canvas position, which the
// mouse event's whole window coordinates would round off.
constexpr Uint32 kPushedMouseTag = 0x56580000u;
// The upper 16 bits carry the tag and the lower 16 the serial, so serial 5 travels as 0x56580005
// and serials wrap after 65536 injected mouse events.
constexpr Uint32 kPushedMouseMask = 0xFFFF0000u;
// Marks injected fingers, so that translate can let them keep the number the script chose.
constexpr SDL_TouchID kPushedTouchId = 0x5658;

// Relies on the letters and the digits of Key being consecutive, as SDL's are: SDLK_c is SDLK_a +
// 2 and becomes Key::A + 2. Key::Unknown makes translate drop the event.
Key keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button is the game's back key
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_KP_0:
            return Key::Num0;
        default:
            return Key::Unknown;
    }
}

// The way back for injected keys. Several SDL keys fold into one Key, so just one of them comes
// back: keypad enter reads as Key::Enter, which is sent as SDLK_RETURN. SDLK_UNKNOWN makes
// pushEvent drop the key.
SDL_Keycode sdlFromKey(Key k) {
    const int i = static_cast<int>(k);
    if (k >= Key::A && k <= Key::Z) return SDLK_a + (i - static_cast<int>(Key::A));
    if (k >= Key::Num0 && k <= Key::Num9) return SDLK_0 + (i - static_cast<int>(Key::Num0));
    switch (k) {
        case Key::Escape:
            return SDLK_ESCAPE;
        case Key::Space:
            return SDLK_SPACE;
        case Key::Enter:
            return SDLK_RETURN;
        case Key::Backspace:
            return SDLK_BACKSPACE;
        case Key::Tab:
            return SDLK_TAB;
        case Key::Left:
            return SDLK_LEFT;
        case Key::Right:
            return SDLK_RIGHT;
        case Key::Up:
            return SDLK_UP;
        case Key::Down:
            return SDLK_DOWN;
        default:
            return SDLK_UNKNOWN;
    }
}

// What an accelerated renderer would be: remembered in `file`, else asked of a child process (and then
// remembered); nothing when neither can tell.
std::optional<GlAnswer> learnGl(const std::string& file) {
    const std::string key = glAnswerKey();
    if (auto known = rememberedGl(file, key)) return known;
    constexpr int kProbeTimeoutMs = 5000;
    auto probed = probeGlApart(kProbeTimeoutMs);
    if (probed) rememberGl(file, key, *probed);
    return probed;
}

class SdlPlatform final : public Platform {
public:
    SdlPlatform(const PlatformOptions& opts, LogSink log) : opts_(opts), log_(std::move(log)) {}
    bool start(std::string* error);

    void pollEvents(std::vector<InputEvent>& out) override;
    void pushEvent(const InputEvent& e) override;
    Renderer& renderer() override { return *renderer_; }
    AudioBackend& audio() override { return *audio_; }
    SpriteRegistry& sprites() override { return sprites_; }
    void setMultiTouch(bool enabled) override { multiTouch_ = enabled; }
    void waitForEvent(int ms) override { SDL_WaitEventTimeout(nullptr, ms); }
    void openSound() override;
    bool headless() const override { return opts_.headless; }
#ifdef __EMSCRIPTEN__
    bool pacesFrames() const override { return true; }
    void saveChanged() override { web::saveChanged(); }
    void attachSession(World& world, PrefsStore& prefs) override { web::attach(world, prefs, *this); }
#endif

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };

    void translate(const SDL_Event& e, std::vector<InputEvent>& out);
    void pointer(std::vector<InputEvent>& out, InputEvent::Type t, int id, float px, float py) const;
    void pause(std::vector<InputEvent>& out);
    void resume(std::vector<InputEvent>& out);
    void windowScale(float& sx, float& sy) const;  // output pixels per window coordinate
    void push(SDL_Event& ev);

    PlatformOptions opts_;
    LogSink log_;
    // Members are destroyed in reverse order, so the audio and the renderer go before the window,
    // and the video subsystem goes last. Keep this order when adding members.
    std::optional<SdlSubsystem> video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    SpriteRegistry sprites_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<AudioBackend> audio_;

    bool multiTouch_ = true, paused_ = false, mouseHeld_ = false, pushFailed_ = false, soundOpened_ = false;
    // Maps SDL's device and finger pair to the pointer number the game sees. An entry lives from
    // the finger's down to its up; numbers start at 1 because 0 is the mouse.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    // pushEvent adds an entry; translate removes it on delivery, or push does when SDL refuses the
    // event.
    std::unordered_map<Uint32, SDL_FPoint> pushedMouse_;  // serial -> canvas position
    Uint32 nextSerial_ = 0;
};

bool SdlPlatform::start(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return false;
    };
    if (opts_.headless) {
        // Forced over the environment: a headless run must never open a window or a sound card.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // The window's surface stays plain memory: no GL context behind the software renderer.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Asked before this process starts its own video, so that a GL passed over is never loaded here.
    std::optional<GlAnswer> knownGl;
    if (!opts_.headless && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) knownGl = learnGl(opts_.glAnswerFile);
    video_.emplace(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!video_->ok()) return fail("cannot start video");

    const int w = std::clamp(opts_.windowWidth, 1, 16384), h = std::clamp(opts_.windowHeight, 1, 16384);
    const Uint32 flags =
        SDL_WINDOW_ALLOW_HIGHDPI | (opts_.headless ? 0u : static_cast<Uint32>(SDL_WINDOW_RESIZABLE));
    window_.reset(
        SDL_CreateWindow(opts_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!window_) return fail("cannot open a window");

    SdlRendererOptions ro;
    ro.software = opts_.headless;
    ro.vsync = !opts_.headless;
    ro.fontDir = opts_.fontDir;
    ro.textureBudget = opts_.textureBudget;
    ro.knownGl = std::move(knownGl);
    sprites_.setBudget(opts_.pictureBudget);
    renderer_ = SdlRenderer::create(window_.get(), sprites_, ro, log_, error);
    if (!renderer_) return false;

    if (!opts_.headless && opts_.sound && !opts_.deferSound) {
        audio_ = openSdlAudioOrSilence(log_);
        soundOpened_ = true;
    } else {
        audio_ = std::make_unique<SilentAudio>();
    }
    return true;
}

void SdlPlatform::openSound() {
    if (soundOpened_ || opts_.headless || !opts_.sound) return;
    soundOpened_ = true;
    audio_ = openSdlAudioOrSilence(log_);
}

// On a high-density display a 450 wide window with a 900 pixel output gives sx = 2. A size of zero
// gives 1 instead, which also lets pushEvent divide by the result.
void SdlPlatform::windowScale(float& sx, float& sy) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    renderer_->outputSize(ow, oh);
    sx = ww > 0 && ow > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.f;
    sy = wh > 0 && oh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.f;
}

// Takes output pixels, not window coordinates. Points over the bars are not clamped, so x can come
// out below 0 or above 720.
void SdlPlatform::pointer(std::vector<InputEvent>& out, InputEvent::Type t, int id, float px,
                          float py) const {
    InputEvent e;
    e.type = t;
    e.pointer = id;
    renderer_->letterbox().toCanvas(px, py, e.x, e.y);
    out.push_back(e);
}

// Losing focus and being minimised can both report the same departure; the first one emits Pause
// and the rest are swallowed until resume.
void SdlPlatform::pause(std::vector<InputEvent>& out) {
    if (paused_) return;
    paused_ = true;
    out.push_back(InputEvent{InputEvent::Type::Pause});
}

void SdlPlatform::resume(std::vector<InputEvent>& out) {
    if (!paused_) return;
    paused_ = false;
    out.push_back(InputEvent{InputEvent::Type::Resume});
}

// Drains the queue, injected events included, and appends to `out` without clearing it.
void SdlPlatform::pollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
}

void SdlPlatform::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    // A mouse position in window coordinates, or the exact canvas position of an injected event.
    auto mouse = [&](T type, Uint32 which, int x, int y) {
        if ((which & kPushedMouseMask) == kPushedMouseTag) {
            auto it = pushedMouse_.find(which & ~kPushedMouseMask);
            if (it != pushedMouse_.end()) {
                out.push_back(InputEvent{type, 0, it->second.x, it->second.y});
                pushedMouse_.erase(it);
                return;
            }
        }
        float sx, sy;
        windowScale(sx, sy);
        pointer(out, type, 0, static_cast<float>(x) * sx, static_cast<float>(y) * sy);
    };
    auto finger = [&](T type, int id, const SDL_TouchFingerEvent& f) {
        int ow, oh;
        renderer_->outputSize(ow, oh);
        pointer(out, type, id, f.x * static_cast<float>(ow), f.y * static_cast<float>(oh));
    };

    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouseHeld_ = down;
            mouse(down ? T::PointerDown : T::PointerUp, e.button.which, e.button.x, e.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse(T::PointerMove, e.motion.which, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            if (fingers_.count(key)) break;
            // With multi-touch off a second finger is not there at all until the first one lifts.
            if (!multiTouch_ && !fingers_.empty()) break;
            auto taken = [this](SDL_FingerID id) {
                return std::any_of(fingers_.begin(), fingers_.end(),
                                   [id](const auto& f) { return f.second == id; });
            };
            // An injected touch keeps the number the script gave it; a real one gets the lowest free number.
            const SDL_FingerID own = e.tfinger.fingerId;
            int id = 1;
            if (e.tfinger.touchId == kPushedTouchId && own >= 1 && own <= 1000 && !taken(own)) {
                id = static_cast<int>(own);
            } else {
                while (taken(id)) ++id;
            }
            fingers_[key] = id;
            finger(T::PointerDown, id, e.tfinger);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            auto it = fingers_.find(std::make_pair(e.tfinger.touchId, e.tfinger.fingerId));
            if (it == fingers_.end()) break;
            const bool up = e.type == SDL_FINGERUP;
            finger(up ? T::PointerUp : T::PointerMove, it->second, e.tfinger);
            if (up) fingers_.erase(it);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const Key k = keyFromSdl(e.key.keysym.sym);
            if (k == Key::Unknown) break;
            InputEvent ie{e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp};
            ie.key = k;
            out.push_back(ie);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.push_back(InputEvent{T::FocusLost});
                    pause(out);  // on a phone, losing focus is going to the background
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back(InputEvent{T::FocusGained});
                    resume(out);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:  // a browser tab put in the background
                    pause(out);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    resume(out);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause(out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            resume(out);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.push_back(InputEvent{T::Quit});
            break;
        default:
            break;
    }
}

// Any result but 1 means translate will not see this event, so the canvas position stored for it
// has to be removed here.
void SdlPlatform::push(SDL_Event& ev) {
    if (SDL_PushEvent(&ev) == 1) return;
    if ((ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP))
        pushedMouse_.erase(ev.button.which & ~kPushedMouseMask);
    if (ev.type == SDL_MOUSEMOTION) pushedMouse_.erase(ev.motion.which & ~kPushedMouseMask);
    if (!pushFailed_ && log_)
        log_(LogLevel::Error, std::string("An injected event was lost: ") + SDL_GetError());
    pushFailed_ = true;
}

// Only queues: the event reaches the game at the next pollEvents and obeys the same filters as a
// real one. Pointer 0 or below travels as the mouse, a positive one as a finger.
void SdlPlatform::pushEvent(const InputEvent& e) {
    using T = InputEvent::Type;
    // Zeroed so that fields not set below are harmless; a stray key.repeat would make translate
    // drop the key.
    SDL_Event ev{};
    const Uint32 windowId = SDL_GetWindowID(window_.get());
    switch (e.type) {
        case T::PointerDown:
        case T::PointerUp:
        case T::PointerMove: {
            // NaN and infinity cannot be rounded to window coordinates, so such events are
            // dropped.
            if (!std::isfinite(e.x) || !std::isfinite(e.y)) return;
            float px, py;
            renderer_->letterbox().toPixels(e.x, e.y, px, py);
            if (e.pointer <= 0) {
                float sx, sy;
                windowScale(sx, sy);
                // Clamped before rounding so that the value fits an int. The loss from rounding
                // does not matter, since translate uses the stored canvas position.
                const int wx = static_cast<int>(std::lround(std::clamp(px / sx, -1e6f, 1e6f)));
                const int wy = static_cast<int>(std::lround(std::clamp(py / sy, -1e6f, 1e6f)));
                const Uint32 serial = nextSerial_++ & ~kPushedMouseMask;
                // Stored before push, which looks it up again to remove it if the event is
                // refused.
                pushedMouse_[serial] = SDL_FPoint{e.x, e.y};
                if (e.type == T::PointerMove) {
                    ev.type = SDL_MOUSEMOTION;
                    ev.motion.windowID = windowId;
                    ev.motion.which = kPushedMouseTag | serial;
                    // mouseHeld_ changes in translate, so a press that is queued but not yet
                    // polled does not show here.
                    ev.motion.state = mouseHeld_ ? SDL_BUTTON_LMASK : 0;
                    ev.motion.x = wx;
                    ev.motion.y = wy;
                } else {
                    const bool down = e.type == T::PointerDown;
                    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                    ev.button.windowID = windowId;
                    ev.button.which = kPushedMouseTag | serial;
                    ev.button.button = SDL_BUTTON_LEFT;
                    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
                    ev.button.clicks = 1;
                    ev.button.x = wx;
                    ev.button.y = wy;
                }
            } else {
                int ow, oh;
                renderer_->outputSize(ow, oh);
                // The touch position is divided by these sizes below.
                if (ow <= 0 || oh <= 0) return;
                ev.type = e.type == T::PointerDown ? SDL_FINGERDOWN
                          : e.type == T::PointerUp ? SDL_FINGERUP
                                                   : SDL_FINGERMOTION;
                ev.tfinger.touchId = kPushedTouchId;
                ev.tfinger.fingerId = e.pointer;
                // The inverse of translate's finger step: pixel 225 of a 450 pixel output is sent
                // as 0.5.
                ev.tfinger.x = px / static_cast<float>(ow);
                ev.tfinger.y = py / static_cast<float>(oh);
                ev.tfinger.pressure = e.type == T::PointerUp ? 0.f : 1.f;
                ev.tfinger.windowID = windowId;
            }
            break;
        }
        case T::KeyDown:
        case T::KeyUp: {
            const SDL_Keycode sym = sdlFromKey(e.key);
            if (sym == SDLK_UNKNOWN) return;
            ev.type = e.type == T::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            ev.key.windowID = windowId;
            ev.key.state = e.type == T::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.sym = sym;
            ev.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
            break;
        }
        case T::FocusLost:
        case T::FocusGained:
            // Comes back from translate as FocusLost plus Pause, or FocusGained plus Resume, as
            // far as paused_ allows.
            ev.type = SDL_WINDOWEVENT;
            ev.window.windowID = windowId;
            ev.window.event =
                e.type == T::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case T::Pause:
            // Passes through paused_ like a real trip to the background, so a second Pause in a
            // row yields nothing.
            ev.type = SDL_APP_WILLENTERBACKGROUND;
            break;
        case T::Resume:
            ev.type = SDL_APP_DIDENTERFOREGROUND;
            break;
        case T::Quit:
            ev.type = SDL_QUIT;
            break;
    }
    push(ev);
}

}  // namespace

std::unique_ptr<Platform> createSdlPlatform(const PlatformOptions& opts, LogSink log, std::string* error) {
    auto p = std::make_unique<SdlPlatform>(opts, std::move(log));
    if (!p->start(error)) return nullptr;
    return p;
}

#ifndef __EMSCRIPTEN__
void runMainLoop(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    if (done) done();
}
#endif

std::string defaultSaveDir() {
    char* p = SDL_GetPrefPath("Vantorix", "Vantorix");
    if (!p) return "";
    // The path is copied before it is released, because SDL owns the allocator and the buffer must
    // go back through SDL_free.
    std::string dir = p;
    SDL_free(p);
    return dir;
}

}  // namespace eng
