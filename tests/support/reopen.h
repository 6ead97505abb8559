#pragma once
// The game closed by the player and opened again `away` seconds later on what it saved: a new session whose
// store holds the old one's durable entries and whose clock goes on from where the old one stood.
#include <memory>
#include <string>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"

namespace vx::test {

inline void reopen(std::unique_ptr<GameSession>& s, double away = 0) {
    s->world().notifyQuit();  // the player quits: what a quit writes is written
    const auto saved = dynamic_cast<eng::MemoryPrefs&>(s->prefs()).durableEntries();
    const double now = s->clock().now() + away;
    s.reset();
    s = GameSession::forTests();
    s->manualClock()->set(now);
    for (const eng::PrefEntry& e : saved) {
        if (e.kind == eng::PrefKind::Int)
            s->prefs().setInt(e.key, std::stoi(e.value));
        else if (e.kind == eng::PrefKind::Float)
            s->prefs().setFloat(e.key, std::stof(e.value));
        else
            s->prefs().setString(e.key, e.value);
    }
}

}  // namespace vx::test
