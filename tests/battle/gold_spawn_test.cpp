// The main screen's coin drop: where a coin lands, how long it stays, the switch that wants coins while
// it is shown, and a missing coin template.
#include "battle/gold_spawn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_session.h"
#include "core/motion.h"
#include "engine/scene/world.h"
#include "support/log_lines.h"

namespace vx {
namespace {

// spawn stays null until a test calls spawnAt, so a test can first run code in a world that has no
// spawn. The pointer refers to a component of an object in s's world and is of no use once s is
// gone.
class GoldSpawnTest : public ::testing::Test {
protected:
    std::unique_ptr<GameSession> s = GameSession::forTests();
    eng::SceneObject& spawnAt(eng::Vec3 where) {
        eng::SceneObject& o = s->world().create("GoldSpawn");
        o.transform().position = where;
        spawn = &o.add<GoldSpawn>();
        return o;
    }
    GoldSpawn* spawn = nullptr;
};

TEST_F(GoldSpawnTest, ACoinFallsFromAlongTheSpawnsWidthAndGoesAfterThreeSeconds) {
    s->world().addTemplate("GoldCoin", [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
        eng::SceneObject& c = w.create("GoldCoin", parent);
        c.transform().rotation = {0, 0, 45};  // a template's own turn and size are not kept
        c.transform().scale = {2, 2, 2};
        return c;
    });
    eng::SceneObject& root = spawnAt({1, 4, 0});
    s->advance(1.0 / 60);
    std::vector<eng::SceneObject*> coins;
    for (int i = 0; i < 60; ++i) coins.push_back(spawn->PlayGoldEffect());
    float lo = 1e9f, hi = -1e9f;
    for (eng::SceneObject* c : coins) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->parent(), &root);
        EXPECT_TRUE(c->activeInHierarchy());
        const eng::Transform& t = c->transform();
        EXPECT_GE(t.position.x, -GoldSpawn::kSpread);
        EXPECT_LE(t.position.x, GoldSpawn::kSpread);
        // Coins are placed relative to their parent: y is 0 although the root stands at 4, and x
        // is spread around 0 although the root stands at 1.
        EXPECT_EQ(t.position.y, 0.f);
        EXPECT_EQ(t.rotation.z, 0.f);
        EXPECT_EQ(t.scale.x, 1.f);
        lo = std::min(lo, t.position.x);
        hi = std::max(hi, t.position.x);
    }
    // Spread over the width, not stacked in one place.
    EXPECT_LT(lo, -GoldSpawn::kSpread / 2);
    // Between them the sixty coins must reach both outer quarters of the width.
    EXPECT_GT(hi, GoldSpawn::kSpread / 2);
    // The two steps bracket a coin's life: 0.2 s before its end all sixty are there, 0.2 s after
    // it none is.
    s->advance(GoldSpawn::kCoinSeconds - 0.2);
    EXPECT_EQ(root.children().size(), coins.size());
    s->advance(0.4);
    EXPECT_TRUE(root.children().empty());
}

TEST_F(GoldSpawnTest, TheSwitchWantsCoinsOnlyWhileItsObjectIsShown) {
    spawnAt({});
    eng::SceneObject& panel = s->world().create("Panel");
    // The panel is already shown when the switch is added, so adding it is enough to turn the flag
    // on.
    panel.add<GoldPlayCtr>();
    EXPECT_TRUE(spawn->isPlayGold);
    panel.setActive(false);
    EXPECT_FALSE(spawn->isPlayGold);
    panel.setActive(true);
    EXPECT_TRUE(spawn->isPlayGold);
    spawn->SetPlayGoldEffectState(false);
    EXPECT_FALSE(spawn->isPlayGold);
}

TEST_F(GoldSpawnTest, WithoutASpawnTheSwitchDoesNothingAndAMissingCoinIsToldOnce) {
    eng::SceneObject& panel = s->world().create("Panel");
    panel.add<GoldPlayCtr>();
    // The switch is added and hidden before a spawn exists, so both its on and its off step run
    // with nothing to tell.
    panel.setActive(false);
    spawnAt({});
    s->advance(1.0 / 60);
    // Errors are counted from here, so lines logged earlier do not matter; two failed drops may
    // add just one.
    const size_t before = test::errorLines(*s);
    EXPECT_EQ(spawn->PlayGoldEffect(), nullptr);
    EXPECT_EQ(spawn->PlayGoldEffect(), nullptr);
    EXPECT_EQ(test::errorLines(*s), before + 1);
    EXPECT_TRUE(spawn->owner().children().empty());
}

}  // namespace
}  // namespace vx
