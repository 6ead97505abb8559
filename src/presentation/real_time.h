#pragma once
// The unscaled clock, for what must not slow with the battle or stop with a pause (the showcase camera's
// flight, interface waits). It reads the current session's frame time; it keeps nothing of its own.
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace vx {

struct RealTime {
    // Unscaled seconds since the session started.
    static double time() { return GameSession::current().world().time().unscaledTime(); }
    // Unscaled seconds of the current frame.
    static float deltaTime() { return GameSession::current().world().time().unscaledDeltaTime(); }
};

}  // namespace vx
