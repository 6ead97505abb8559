#pragma once
// The game scene of a returning player, run through start-up to the main window, and the player's taps on
// it. A test sets the save it needs (returningPlayer() and its own keys), then startGame(); reopen() closes
// the game and opens it again on what it saved, as the player would.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/game_session.h"
#include "engine/input/input_event.h"
#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/ui.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "support/reopen.h"

namespace vx::test {

// A player who has played before: the first run and the tutorial are behind them.
inline void returningPlayer(eng::PrefsStore& p) {
    p.setInt("Key_Corvane_FirstEnterGame", 1);
    p.setString("Key_Corvane_GuideStatue", "5");
}

class MainScreen : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void returningPlayer() { test::returningPlayer(s->prefs()); }
    // Builds the game scene on the save as it stands and runs start-up until the main window is up, then
    // `settle` seconds more.
    void startGame(const DeveloperSettings& dev = {}, double settle = kFrame) {
        dev_ = dev;
        settle_ = settle;
        launch = &buildGameScene(s->world(), dev);
        beforeFirstFrame(*launch);
        for (int i = 0; i < 30 && !launch->finished(); ++i) s->advance(kFrame);
        ASSERT_TRUE(launch->finished());
        s->advance(settle);
    }
    // The scene is built and has not run a frame yet: stand-ins for what the game lacks go in here.
    virtual void beforeFirstFrame(Launch&) {}
    // The player closes the game and opens it again `away` seconds later, started as startGame() last did.
    void reopen(double away = 0) {
        test::reopen(s, away);
        startGame(dev_, settle_);
    }
    // A new game on an empty save, not started yet.
    void freshGame() {
        s.reset();
        s = GameSession::forTests();
    }

    eng::SceneObject& at(const std::string& path) const {
        eng::SceneObject* o = s->world().find(path);
        if (!o) throw std::runtime_error("nothing at " + path);
        return *o;
    }
    eng::Vec2 centre(const std::string& path) const { return eng::rectOf(at(path)).worldCenter(); }
    // The node at `path` is there and shown.
    bool open(const std::string& path) const {
        eng::SceneObject* o = s->world().find(path);
        return o && o->activeInHierarchy();
    }
    // A finger down on the element's centre in one frame and lifted in the next.
    void tap(const std::string& path) { tapAt(centre(path)); }
    void tapAt(eng::Vec2 c) {
        s->frame(kFrame, {finger(eng::InputEvent::Type::PointerDown, c)});
        s->frame(kFrame, {finger(eng::InputEvent::Type::PointerUp, c)});
    }
    // A quick tap where the element is drawn now (it may be mid-animation): down and up within one frame.
    void quickTap(const std::string& path) { quickTapAt(centre(path)); }
    void quickTapAt(eng::Vec2 c) {
        s->frame(kFrame, {finger(eng::InputEvent::Type::PointerDown, c),
                          finger(eng::InputEvent::Type::PointerUp, c)});
    }
    static eng::InputEvent finger(eng::InputEvent::Type type, eng::Vec2 c) {
        eng::InputEvent e;
        e.type = type;
        e.pointer = 1;
        e.x = c.x;
        e.y = c.y;
        return e;
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    Launch* launch = nullptr;

private:
    DeveloperSettings dev_;
    double settle_ = kFrame;
};

}  // namespace vx::test
