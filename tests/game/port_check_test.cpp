#include "game/port_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/battle_notices.h"
#include "core/crate_board.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "services/service_platform.h"

namespace vx {
namespace {

class PortCheckTest : public ::testing::Test {
protected:
    void SetUp() override { buildGameScene(s->world(), {}); }
    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(PortCheckTest, TheGamesWiringLeavesNoPortUnset) {
    EXPECT_EQ(unwiredPorts(), std::vector<std::string>{});
    requireWiredPorts();  // does not stop the game
}

struct UnsetCase {
    const char* port;  // the name it is reported by; empty: a port that may keep its default
    std::function<void()> unset;
};

TEST_F(PortCheckTest, EachUnwiredPortIsNamedAndOnlyThoseWithAMeaningfulDefaultMayStayUnset) {
    ServicePlatform& p = ServicePlatform::Instance();
    CrateBoard& b = CrateBoard::Instance();
    const std::vector<UnsetCase> cases = {
        {"ServicePlatform::currentLevel", [&] { p.currentLevel = nullptr; }},
        {"ServicePlatform::curPlaneLevel", [&] { p.curPlaneLevel = nullptr; }},
        {"ServicePlatform::onVideoWatched", [&] { p.onVideoWatched = nullptr; }},
        {"ServicePlatform::addAirDropBoxes", [&] { p.addAirDropBoxes = nullptr; }},
        {"", [&] { p.vibrationAllowed = nullptr; }},
        {"", [&] { p.dialogOpen = nullptr; }},
        {"CrateBoard::hasFreeSlot", [&] { b.hasFreeSlot = nullptr; }},
        {"CrateBoard::landCrate", [&] { b.landCrate = nullptr; }},
        {"CrateBoard::airBoxLevel", [&] { b.airBoxLevel = nullptr; }},
        {"CrateBoard::planeCount", [&] { b.planeCount = nullptr; }},
        {"BattleNotices::curPlaneLevel", [] { BattleNotices::Instance().curPlaneLevel = nullptr; }},
        {"World::buttonTapped", [&] { s->world().buttonTapped = nullptr; }},
    };
    std::vector<std::string> all;
    for (const UnsetCase& c : cases) {
        c.unset();
        if (*c.port) all.emplace_back(c.port);
        EXPECT_EQ(unwiredPorts(), all) << "after unsetting " << (*c.port ? c.port : "an optional port");
    }
}

#ifndef NDEBUG
TEST_F(PortCheckTest, ADebugBuildStopsOnAnUnwiredPortAndNamesIt) {
    CrateBoard::Instance().landCrate = nullptr;
    EXPECT_DEATH(requireWiredPorts(), "unwired: CrateBoard::landCrate\n");
}
#endif

}  // namespace
}  // namespace vx
