// A seeded battle replayed against its recorded trace: the live count, and the place and hit points of
// the first viruses, at a few fixed frames. Re-record (after a deliberate change of the battle's rules)
// with VX_RECORD_TRACE=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "battle_field.h"

namespace vx {
namespace {

std::string traceOfSeededBattle() {
    test::Battle f(42);
    SceneManager::Instance().LoadingData(3, true);
    SceneManager::Instance().StartPlayerGame();
    f.press();
    std::ostringstream out;
    out.precision(4);
    out << std::fixed;
    int frame = 0;
    for (int mark : {60, 120, 180, 240}) {
        for (; frame < mark; ++frame) f.s->frame(test::Battle::kStep);
        if (mark == 120) f.move({500, 1000});  // the finger slides right and up a little
        out << "frame " << mark << " live " << SceneManager::Instance().CurEnemyNum() << " wave "
            << f.b.spawner->curWave << "\n";
        int shown = 0;
        for (Enemy* e : f.b.spawner->liveEnemies()) {
            if (shown++ == 3) break;
            const eng::Vec3 p = e->owner().worldPosition();
            out << "  " << p.x << " " << p.y << " hp " << e->curHP << "\n";
        }
    }
    return out.str();
}

TEST(BattleTrace, SeededBattleRepeatsItsRecordedTrace) {
    const std::string path = std::string(VX_TEST_DATA_DIR) + "/../tests/battle/fixtures/battle_trace.txt";
    const std::string now = traceOfSeededBattle();
    if (std::getenv("VX_RECORD_TRACE")) {
        std::ofstream(path) << now;
        GTEST_SKIP() << "trace recorded to " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "no trace at " << path;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(now, want.str());
    // The trace is a battle, not an empty field.
    EXPECT_NE(now.find("hp"), std::string::npos);
}

}  // namespace
}  // namespace vx
