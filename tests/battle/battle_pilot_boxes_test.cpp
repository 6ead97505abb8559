// The pilot in a real battle: a luck box dropped across the field is caught, and its buff reaches the craft.
#include <gtest/gtest.h>

#include "battle/battle_pilot.h"
#include "battle/luck_box.h"
#include "battle_field.h"
#include "core/battle_notices.h"
#include "core/object_pool.h"

namespace vx {
namespace {

using test::Battle;

TEST(BattlePilotBoxes, TheBotsPilotFliesToAFallingBoxAndPicksIt) {
    for (float dropX : {-5.f, 4.5f}) {
        Battle f(5);
        f.playWithoutStage();
        int picked = 0;
        Subscription sub = BattleNotices::Instance().weaponHint.subscribe([&](int, int) { ++picked; });
        BattlePilot pilot(9);
        f.press(BattlePilot::toScreen(f.b.player->owner().worldPosition()));
        const eng::Vec3 at{dropX, 8, 0};
        eng::SceneObject* box = ObjectPool::Instance().FetchObject(f.b.spawner->luckBox, at, {});
        ASSERT_NE(box, nullptr);
        box->setParent(f.b.spawner->luckBoxRoot);
        box->setWorldPosition(at);
        const float startX = f.b.player->owner().worldPosition().x;
        float furthest = 0;
        for (double t = 0; t < 20 && picked == 0; t += Battle::kStep) {
            f.move(BattlePilot::toScreen(
                pilot.steer(BattlePilot::look(*f.b.spawner, *f.b.player), Battle::kStep)));
            furthest = std::max(furthest, std::abs(f.b.player->owner().worldPosition().x - startX));
        }
        EXPECT_EQ(picked, 1) << dropX;
        // The craft went over to it: a box falling straight would not have reached the middle.
        EXPECT_GT(furthest, 2.f) << dropX;
        EXPECT_FALSE(box->activeInHierarchy()) << dropX;
    }
}

}  // namespace
}  // namespace vx
