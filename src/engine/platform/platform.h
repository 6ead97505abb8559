#pragma once
// The machine the game runs on: a window (or none), its events, and where saves live. The SDL
// implementation (sdl_platform) serves both a real window and the headless mode (offscreen video, dummy
// audio, software rendering), so that headless frames are the same pixels a window would show.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/input_event.h"
#include "engine/log.h"
#include "engine/render/renderer.h"

namespace eng {

struct PlatformOptions {
    bool headless = false;
    bool sound = true;          // headless implies no sound
    int windowWidth = 450;      // a phone-shaped window
    int windowHeight = 800;
    std::string title = "Vantorix";
    std::string fontDir;        // where DejaVuSans.ttf and DejaVuSans-Bold.ttf are; empty: beside the binary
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
};

// Starts SDL. Never fails for lack of a sound card: the game then plays silently and `log` says so once.
// Returns nothing, with `error` set, when no video at all can be had.
std::unique_ptr<Platform> createSdlPlatform(const PlatformOptions& opts, LogSink log, std::string* error);

// The folder the platform keeps this game's saves in (SDL_GetPrefPath); empty when none can be had.
std::string defaultSaveDir();

}  // namespace eng
