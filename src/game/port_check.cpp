#include "game/port_check.h"

#include <cstdio>
#include <cstdlib>

#include "core/battle_notices.h"
#include "core/crate_board.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/service_platform.h"

namespace vx {

namespace {

struct Port {
    const char* name;
    bool wired;
    bool mayKeepDefault;  // "unset: default" is what the port means, not a missing connection
};

std::vector<Port> ports() {
    const ServicePlatform& p = ServicePlatform::Instance();
    const CrateBoard& b = CrateBoard::Instance();
    const BattleNotices& n = BattleNotices::Instance();
    const eng::World& w = GameSession::current().world();
    return {
        {"ServicePlatform::currentLevel", bool(p.currentLevel), false},
        {"ServicePlatform::curPlaneLevel", bool(p.curPlaneLevel), false},
        {"ServicePlatform::onVideoWatched", bool(p.onVideoWatched), false},
        {"ServicePlatform::addAirDropBoxes", bool(p.addAirDropBoxes), false},
        // Unset allows vibration, and no dialog is open: a session without a switch or dialogs still works.
        {"ServicePlatform::vibrationAllowed", bool(p.vibrationAllowed), true},
        {"ServicePlatform::dialogOpen", bool(p.dialogOpen), true},
        {"CrateBoard::hasFreeSlot", bool(b.hasFreeSlot), false},
        {"CrateBoard::landCrate", bool(b.landCrate), false},
        {"CrateBoard::airBoxLevel", bool(b.airBoxLevel), false},
        {"CrateBoard::planeCount", bool(b.planeCount), false},
        {"BattleNotices::curPlaneLevel", bool(n.curPlaneLevel), false},
        {"World::buttonTapped", bool(w.buttonTapped), false},  // the click under every button
    };
}

}  // namespace

std::vector<std::string> unwiredPorts() {
    std::vector<std::string> out;
    for (const Port& port : ports())
        if (!port.wired && !port.mayKeepDefault) out.emplace_back(port.name);
    return out;
}

void requireWiredPorts() {
#ifndef NDEBUG
    const std::vector<std::string> missing = unwiredPorts();
    if (missing.empty()) return;
    std::string names;
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    // Straight to the error stream, wherever the log is sent: the game stops on this line.
    std::fprintf(stderr, "The game's start-up left these ports unwired: %s\n", names.c_str());
    std::abort();
#endif
}

}  // namespace vx
