/*
 * Runs the battle camera's shake, the choice of battle background and the scrolling backdrop
 * against a real game session or a bare object. Shakes and battle starts arrive through the shared
 * BattleNotices, and advancing the session's frames then moves the components. The backdrop is
 * stepped by hand, so its offsets can be followed exactly. Time goes in fixed steps of 1/60 s,
 * which is what lets the tests predict frame counts and remaining time.
 */
#include "presentation/battle_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/battle_notices.h"
#include "core/game_session.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace vx {
namespace {

// The order of the members matters: the camera is created in the session's world, so the session
// must be built first, and the reference is good only as long as the session lives.
struct ShakeFixture : ::testing::Test {
    std::unique_ptr<GameSession> s = GameSession::forTests(7);
    CameraBehavior& cam = s->world().create("Camera").add<CameraBehavior>();
};

TEST_F(ShakeFixture, TheBattleNoticeShakesWithinTheBoundsAndSettlesBack) {
    BattleNotices::Instance().cameraShake(2.6f, 0.2f);
    ASSERT_TRUE(cam.IsVibrating);
    const float bound = 0.01f * 2.6f / 2;  // 1.3 % of the screen either way
    float largest = 0;
    int frames = 0;
    // The cap of 100 frames ends the loop if the shake never stops; the frame count check below
    // then reports it.
    while (cam.IsVibrating && frames < 100) {
        s->frame(1.0 / 60);
        ++frames;
        EXPECT_LE(std::fabs(cam.camera.viewportX), bound + 1e-6f);
        EXPECT_LE(std::fabs(cam.camera.viewportY), bound + 1e-6f);
        largest = std::max({largest, std::fabs(cam.camera.viewportX), std::fabs(cam.camera.viewportY)});
    }
    EXPECT_GT(largest, 0.f) << "the picture never moved";
    // 0.2 x 60 = 12 frames; one frame of slack covers rounding as the timer counts down.
    EXPECT_NEAR(frames, 12, 1);  // 0.2 s at 60 frames a second
    EXPECT_FLOAT_EQ(cam.camera.viewportX, 0);
    EXPECT_FLOAT_EQ(cam.camera.viewportY, 0);
    EXPECT_FLOAT_EQ(cam.VibrationTimer, 0);
}

TEST_F(ShakeFixture, ASecondShakeRestartsTheTimerAndTakesItsCoefficient) {
    cam.VibrateCamera(2.6f, 0.2f);
    // Uses up 0.15 s of the first 0.2 s, leaving 0.05 s. The 0.1 s after the second call outlasts
    // that rest, so the camera is still shaking only if the timer was restarted.
    s->advance(0.15, 1.0 / 60);
    ASSERT_TRUE(cam.IsVibrating);
    cam.VibrateCamera(1.f, 0.2f);
    EXPECT_FLOAT_EQ(cam.VibrationTimer, 0.2f);
    EXPECT_FLOAT_EQ(cam.CurrentVibrateCoeff, 1.f);
    s->advance(0.1, 1.0 / 60);
    EXPECT_TRUE(cam.IsVibrating) << "the first shake's time ended the second";
    // The new coefficient gives 0.01 x 1 / 2 = 0.005, well under the 0.013 that the first shake
    // allowed.
    EXPECT_LE(std::fabs(cam.camera.viewportX), 0.005f + 1e-6f);
    s->advance(0.2, 1.0 / 60);
    EXPECT_FALSE(cam.IsVibrating);
    EXPECT_FLOAT_EQ(cam.camera.viewportX, 0);
    EXPECT_FLOAT_EQ(cam.camera.viewportY, 0);
}

TEST_F(ShakeFixture, NonsenseShakesAreIgnored) {
    // Each pair spoils one value: a coefficient that is not a number, then an endless, a negative
    // and a zero duration. The same camera takes them in turn, so a shake started by one would
    // still show.
    for (auto [coeff, secs] : {std::pair{NAN, 0.2f}, {2.6f, INFINITY}, {2.6f, -1.f}, {2.6f, 0.f}}) {
        cam.VibrateCamera(coeff, secs);
        EXPECT_FALSE(cam.IsVibrating) << coeff << " " << secs;
    }
}

TEST(EnvironmentSettingTest, TheDeveloperKeyStepsThroughTheBackgrounds) {
    auto s = GameSession::forTests(1);
    auto& env = s->world().create("Env").add<EnvironmentSetting>();
    env.bgLists = {"a", "b", "c"};
    env.currentEnvIndex = 2;
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        env.SetEnvironment();
        shown.push_back(env.shown);
    }
    // Starting at index 2, the first call shows 2 and the next wraps to 0. From there each
    // background stays for three calls before the following one appears, and the eighth call is
    // back at 2, which is "c".
    EXPECT_EQ(shown, (std::vector<int>{2, 0, 0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(env.current(), "c");
}

TEST(EnvironmentSettingTest, ABattleStartPicksOneOfTheBackgrounds) {
    auto s = GameSession::forTests(3);
    auto& env = s->world().create("Env").add<EnvironmentSetting>();
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        // Puts the timer back so that each of the 40 rounds starts from the same state and differs
        // just by the draw.
        env.timer = 0;
        BattleNotices::Instance().battleStarted();
        seen.insert(env.current());
    }
    for (const std::string& name : seen) EXPECT_TRUE(name.starts_with("battle_bg_")) << name;
    EXPECT_GT(seen.size(), 1u) << "the draw always gave the same background";
    // With no backgrounds to draw from, initialising must give an empty name and not index into
    // the empty list.
    env.bgLists.clear();
    env.InitEnvironment();
    EXPECT_EQ(env.current(), "");
}

TEST(ScrollingBackground, DriftsThenJumpsBackIntoItsRange) {
    background bg;
    bg.VerSpeed = 0.5f;
    bg.HorSpeed = 0;
    bg.offsetY = 1;
    bg.step(1);
    EXPECT_FLOAT_EQ(bg.offsetY, 1.5f);
    bg.step(1);
    EXPECT_FLOAT_EQ(bg.offsetY, 2.f);  // at the upper bound it still moves on
    // The bound is tested before moving, so the offset may overshoot by one step: 2 still goes to
    // 2.5, and the next call sets it to 1 without adding the speed.
    bg.step(1);
    EXPECT_FLOAT_EQ(bg.offsetY, 2.5f);
    bg.step(1);
    EXPECT_FLOAT_EQ(bg.offsetY, 1.f);  // past it: back to the lower bound
    EXPECT_FLOAT_EQ(bg.offsetX, 1.f);
}

TEST(ScrollingBackground, TilesCoverTheScreenAndMatchAcrossTheJump) {
    background bg;
    struct Case {
        float offset, first;
    } cases[] = {{1.f, -1280}, {1.25f, -960}, {1.5f, -640}, {2.f, -1280}, {2.5f, -640}};
    // Only the fraction of the offset counts: first = -1280 + fraction x 1280, so 1.25 gives -960,
    // and 1 and 2 both give -1280. The second tile sits one height lower, and together they leave
    // no gap on the screen.
    for (const Case& c : cases) {
        bg.offsetY = c.offset;
        float first, second;
        bg.tileTops(1280, first, second);
        EXPECT_NEAR(first, c.first, 1e-2) << c.offset;
        EXPECT_FLOAT_EQ(second, first + 1280);
        EXPECT_LE(first, 0);
        EXPECT_GE(second + 1280, 1280);
    }
    // Moving down: a larger offset puts the tiles lower.
    float a, b, unused;
    bg.offsetY = 1.2f;
    bg.tileTops(1280, a, unused);
    bg.offsetY = 1.3f;
    bg.tileTops(1280, b, unused);
    EXPECT_GT(b, a);
}

}  // namespace
}  // namespace vx
