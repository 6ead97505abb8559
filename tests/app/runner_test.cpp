// The real loop's frames in a window, on a platform that records what it is asked: a quiet main screen
// waits a thirtieth of a second between frames (a sixtieth under a finger or without the battery saver),
// and a game in the background sleeps on its events, runs no frame and draws nothing until it is back.
#include "app/runner.h"

#include <gtest/gtest.h>

#include "core/game_session.h"
#include "engine/audio/audio.h"
#include "engine/render/sprite_registry.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "presentation/sound_manager.h"

namespace vx {
namespace {

class CountingRenderer final : public eng::Renderer {
public:
    void drawFrame(const eng::DrawList&, const eng::DrawList&, eng::Color) override { ++draws; }
    void captureNextFrame() override { ++captures; }
    bool screenshot(const std::string&, std::string*) override { return true; }
    eng::Letterbox letterbox() const override { return eng::Letterbox::fit(720, 1280); }
    int draws = 0, captures = 0;
};

// A window that is never shown: events come from the test, waits are counted instead of slept.
class RecordingWindow final : public eng::Platform {
public:
    void pollEvents(std::vector<eng::InputEvent>& out) override {
        out.insert(out.end(), queue.begin(), queue.end());
        queue.clear();
    }
    void pushEvent(const eng::InputEvent& e) override { queue.push_back(e); }
    eng::Renderer& renderer() override { return render; }
    eng::AudioBackend& audio() override { return silence; }
    eng::SpriteRegistry& sprites() override { return registry; }
    void setMultiTouch(bool) override {}
    bool headless() const override { return false; }
    void waitForEvent(int) override { ++waits; }

    std::vector<eng::InputEvent> queue;
    CountingRenderer render;
    eng::SilentAudio silence;
    eng::SpriteRegistry registry;
    int waits = 0;
};

class RunnerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        buildGameScene(s->world(), {});
        for (int i = 0; i < 600 && !runner.startedUp(); ++i) runner.frame();
        ASSERT_TRUE(runner.startedUp()) << "the main window came up";
    }
    void push(eng::InputEvent::Type t) { window.pushEvent(eng::InputEvent{t}); }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    AppOptions options;
    RecordingWindow window;
    Runner runner{options, *s, window};
};

TEST_F(RunnerWindow, AQuietMainScreenTakesHalfTheFramesOfAFingerOrOfTheBatterySaverOff) {
    EXPECT_DOUBLE_EQ(runner.frameInterval(), 1.0 / 30);
    eng::InputEvent down{eng::InputEvent::Type::PointerDown, 0, -50, -50};  // beside the canvas
    window.pushEvent(down);
    runner.frame();
    EXPECT_DOUBLE_EQ(runner.frameInterval(), 1.0 / 60) << "a finger on the glass";
    window.pushEvent(eng::InputEvent{eng::InputEvent::Type::PointerUp, 0, -50, -50});
    runner.frame();
    EXPECT_DOUBLE_EQ(runner.frameInterval(), 1.0 / 30);
    SoundManager::Instance().SetBatterySaverStatus();
    EXPECT_DOUBLE_EQ(runner.frameInterval(), 1.0 / 60);
}

TEST_F(RunnerWindow, AwayTheGameSleepsOnItsEventsRunsNoFrameAndDrawsNothing) {
    const int drawn = window.render.draws;
    runner.frame();
    EXPECT_EQ(window.render.draws, drawn + 1) << "a shown window draws every frame it runs";

    push(eng::InputEvent::Type::Pause);
    runner.frame();  // the pause itself reaches the game, which saves what leaving saves
    const double gameTime = s->world().time().unscaledTime();
    const int drawnAway = window.render.draws;
    const double elapsed = runner.elapsed();
    for (int i = 0; i < 5; ++i) runner.frame();
    EXPECT_EQ(window.waits, 5);
    EXPECT_EQ(window.render.draws, drawnAway);
    EXPECT_EQ(s->world().time().unscaledTime(), gameTime) << "no frame passes in the background";
    EXPECT_GE(runner.elapsed(), elapsed) << "the run's own time still counts";

    push(eng::InputEvent::Type::Resume);
    runner.frame();
    EXPECT_GT(s->world().time().unscaledTime(), gameTime);
    EXPECT_EQ(window.render.draws, drawnAway + 1);
}

TEST_F(RunnerWindow, AScreenshotDrawsTheFrameOnScreenAgainIntoAPicture) {
    const int drawn = window.render.draws;
    std::string why;
    EXPECT_TRUE(runner.screenshot("unused.png", &why));
    EXPECT_EQ(window.render.captures, 1);
    EXPECT_EQ(window.render.draws, drawn + 1);
}

}  // namespace
}  // namespace vx
