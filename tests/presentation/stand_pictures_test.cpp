// The showcase's turntable pictures as the game registers them: the level on the stand and the one it
// turns to stay painted, any other level's pictures go.
#include <gtest/gtest.h>

#include "engine/render/sprite_registry.h"
#include "presentation/art/game_sprites.h"
#include "presentation/showcase/show_stand.h"

namespace vx {
namespace {

TEST(StandPictures, TheShowcaseKeepsExactlyTwoLevelsOfItsTurntable) {
    eng::SpriteRegistry r;
    art::registerGameSprites(r);
    constexpr size_t kPicture = static_cast<size_t>(art::kStandW) * art::kStandH * 4;
    // A few angles of each level, as the stand turns, one level after another (and back to the second).
    for (int level : {1, 2, 3, 12, 40, 2}) {
        for (float angle : {0.f, 6.f, 12.f}) ASSERT_NE(r.get(ShowStand::pictureName(level, angle)), nullptr);
        r.beginFrame();
    }
    EXPECT_EQ(r.setsInUse(art::kStandSet), (std::vector<int>{2, 40}));
    EXPECT_EQ(r.residentBytes(), 2 * 3 * kPicture);
}

}  // namespace
}  // namespace vx
