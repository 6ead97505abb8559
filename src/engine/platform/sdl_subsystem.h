#pragma once
// SDL's subsystems are reference counted; the platform and the sound backend each hold the ones they
// started, and whoever lets go of the last one shuts SDL down (so hints forced for a headless run do not
// outlive it).
#include <SDL.h>

namespace eng {

class SdlSubsystem {
public:
    SdlSubsystem() = default;
    explicit SdlSubsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;
    ~SdlSubsystem() {
        if (flags_ == 0) return;
        SDL_QuitSubSystem(flags_);
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    bool ok() const { return flags_ != 0; }

private:
    Uint32 flags_ = 0;
};

}  // namespace eng
