// A seeded battle replayed against its recorded trace: the live count, and the place and hit points of
// the first viruses, at a few fixed frames. Re-record (after a deliberate change of the battle's rules)
// with VX_RECORD_TRACE=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "battle/enemy_boss.h"
#include "battle/luck_box.h"
#include "battle/weapons.h"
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

// A stage of property carriers with luck boxes and a boss wave; the craft picks two wing weapons early
// and slides across the field.
std::string traceOfSeededBattleWithExtras() {
    test::Battle f(7,
                   "index,des,wave,enemyGroups,enterNextWaveNums,luckBoxNums,bossWave\n"
                   "1,S,2,\"19,20,21,22,1,1;23,24\",\"30,0\",\"3,1\",1\n");
    SceneManager::Instance().StartPlayerGame();
    f.press();
    std::ostringstream out;
    out.precision(4);
    out << std::fixed;
    int frame = 0;
    auto weapon = [](const WeaponPosTypeStruct& m) {
        for (const auto& c : m.leftPos->children())
            if (c->activeSelf() && !c->destroyed())
                if (auto* w = c->get<AbstractWeapon>()) return static_cast<int>(w->weaponType);
        return 0;
    };
    for (int mark : {50, 150, 300, 450, 600, 750}) {
        for (; frame < mark; ++frame) {
            if (frame == 20) LuckBox::GiveBuff(f.b.player, BuffType::Laser);
            if (frame == 40) LuckBox::GiveBuff(f.b.player, BuffType::SplitShell);
            if (frame == 100) f.move({200, 1050});
            if (frame == 250) f.move({560, 1100});
            f.s->frame(test::Battle::kStep);
        }
        int boxes = 0;
        for (const auto& c : f.b.root->find("LuckBoxRoot")->children()) boxes += c->activeInHierarchy();
        out << "frame " << mark << " live " << SceneManager::Instance().CurEnemyNum() << " wave "
            << f.b.spawner->curWave << " boxes " << f.b.spawner->luckBoxesDropped() << "/" << boxes
            << " weapons " << weapon(f.b.weapons->leftPosSt) << "," << weapon(f.b.weapons->rightPosSt)
            << " fire " << f.b.player->firePower << "\n";
        if (const EnemyBoss* boss = f.b.spawner->curBoss) out << "  boss hp " << boss->curHP << "\n";
        int shown = 0;
        for (Enemy* e : f.b.spawner->liveEnemies()) {
            if (shown++ == 4) break;
            const eng::Vec3 p = e->owner().worldPosition();
            out << "  " << p.x << " " << p.y << " hp " << e->curHP << " shield " << e->shieldHp << " props "
                << e->propertyList.size() << "\n";
        }
    }
    return out.str();
}

void compareWithRecord(const std::string& file, const std::string& now) {
    const std::string path = std::string(VX_TEST_DATA_DIR) + "/../tests/battle/fixtures/" + file;
    if (std::getenv("VX_RECORD_TRACE")) {
        std::ofstream(path) << now;
        GTEST_SKIP() << "trace recorded to " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "no trace at " << path;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(now, want.str());
}

TEST(BattleTrace, SeededBattleWithWeaponsBoxesAndPropertiesRepeatsItsTrace) {
    const std::string now = traceOfSeededBattleWithExtras();
    compareWithRecord("battle_trace_extras.txt", now);
    // The trace holds what it is for: weapons on both sides, a box dropped, carriers with properties.
    EXPECT_NE(now.find("weapons 2,3"), std::string::npos);
    EXPECT_NE(now.find("props 1"), std::string::npos);
    const std::string last = now.substr(now.find("frame 750"));
    EXPECT_EQ(last.find("boxes 0/"), std::string::npos) << "no box fell by the end";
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
