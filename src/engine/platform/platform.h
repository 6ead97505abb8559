#pragma once
// The machine the game runs on: a window (or none), its events, and where saves live. The SDL
// implementation (sdl_platform) serves both a real window and the headless mode (offscreen video, dummy
// audio, software rendering), so that headless frames are the same pixels a window would show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/input_event.h"
#include "engine/log.h"
#include "engine/render/renderer.h"

namespace eng {

class PrefsStore;
class World;

struct PlatformOptions {
    bool headless = false;
    bool sound = true;      // headless implies no sound
    int windowWidth = 450;  // a phone-shaped window
    int windowHeight = 800;
    std::string title = "Vantorix";
    std::string fontDir;      // where DejaVuSans.ttf and DejaVuSans-Bold.ttf are; empty: beside the binary
    bool deferSound = false;  // the sound device waits for openSound(), off the first frame's path
    // Bytes of painted pictures and of sprite textures kept at most (0: no bound); see SpriteRegistry
    // and SdlRendererOptions.
    size_t pictureBudget = 0;
    size_t textureBudget = 0;
    // Where what the machine's accelerated renderer turned out to be is remembered between starts (see
    // probeGlApart); empty: asked again at every start.
    std::string glAnswerFile;
};

class Platform {
public:
    virtual ~Platform() = default;
    // Moves every pending notice (pointer, keys, pause/resume/quit) into `out`, pointer positions already
    // in canvas units, synthetic mouse-from-touch and touch-from-mouse events dropped.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Queues an event through the same path the player's own events take (scenario scripts use it).
    virtual void pushEvent(const InputEvent& e) = 0;
    virtual Renderer& renderer() = 0;
    virtual AudioBackend& audio() = 0;
    virtual SpriteRegistry& sprites() = 0;
    // Whether several touches are reported, or only the first finger.
    virtual void setMultiTouch(bool enabled) = 0;
    virtual bool headless() const = 0;
    // Sleeps until an event comes, or `ms` milliseconds at most (a game in the background costs nothing).
    virtual void waitForEvent(int ms) { (void)ms; }
    // Opens the sound device now, when it was deferred; audio() is the device from then on (or silence
    // where there is none).
    virtual void openSound() {}
    // Whether frames come at the display's pace by themselves (the browser's animation frames), so the
    // loop must not wait between them.
    virtual bool pacesFrames() const { return false; }
    // The save has new commits: where storage needs telling (the browser's), they are made durable now.
    virtual void saveChanged() {}
    // The running game's world and save, for what the platform offers beside the game (the browser
    // page's export and import of the save, and its test hooks).
    virtual void attachSession(World& world, PrefsStore& prefs) {
        (void)world;
        (void)prefs;
    }
};

// The real loop: `frame` until it answers false, then `done`. On the desktop this returns after `done`.
// In the browser the frames are the page's animation callbacks and this returns at once, so whatever
// the two functions use must be owned by them.
void runMainLoop(std::function<bool()> frame, std::function<void()> done);

// Starts SDL. Never fails for lack of a sound card: the game then plays silently and `log` says so once.
// Returns nothing, with `error` set, when no video at all can be had.
std::unique_ptr<Platform> createSdlPlatform(const PlatformOptions& opts, LogSink log, std::string* error);

// The folder the platform keeps this game's saves in (SDL_GetPrefPath); empty when none can be had.
std::string defaultSaveDir();

}  // namespace eng
