#include "ui/airfield/gold_rain.h"

#include <gtest/gtest.h>

#include "core/game_session.h"
#include "engine/ui/ui.h"
#include "support/scene_helpers.h"

namespace vx {
namespace {

TEST(GoldRain, ACoinEveryTwentiethOfASecondWhileItRainsEachGoneAfterThreeSecondsAndNoneTakesATap) {
    auto s = GameSession::forTests();
    eng::SceneObject& root = test::canvasRoot(s->world());
    eng::SceneObject& o = eng::uiElement(root, "GoldRain");
    eng::rectOf(o).stretch();
    bool on = true;
    auto& rain = o.add<GoldRain>();
    rain.raining = [&] { return on; };
    s->advance(1.0, 1.0 / 60);
    EXPECT_NEAR(rain.coins(), 20, 1);
    EXPECT_GT(eng::rectOf(*o.children().front()).anchoredPosition.y, 300) << "the first coin has fallen";
    // A long frame pays what it owes, a second's worth at most.
    s->advance(0.5, 0.5);
    EXPECT_NEAR(rain.coins(), 30, 2);
    for (const auto& c : o.children()) {
        if (c->destroyed()) continue;
        EXPECT_FALSE(c->get<eng::Image>()->raycastTarget);
    }
    on = false;
    s->advance(0.5, 1.0 / 60);
    const int left = rain.coins();
    EXPECT_LE(left, 30);
    s->advance(3.1, 1.0 / 60);
    EXPECT_EQ(rain.coins(), 0);
}

}  // namespace
}  // namespace vx
