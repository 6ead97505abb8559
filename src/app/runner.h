#pragma once
// The real loop's frame: the platform's events (the player's, a script's, the bot's) go in, the session
// steps, and the frame is drawn when a window shows it or a picture is wanted. Scenario scripts run
// through it, pushing their taps and drags along the player's own input path.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "core/game_session.h"
#include "engine/input/input_event.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"

namespace vx {

class Autoplay;
class GameSession;

class Runner {
public:
    Runner(const AppOptions& o, GameSession& s, eng::Platform& p) : opt_(o), session_(s), platform_(p) {}

    // The wall clock moves by `by` seconds once the run has lasted `at` seconds (the clock trials).
    void setClockJump(double at, double by) {
        jumpAt_ = at;
        jumpBy_ = by;
    }
    // Called once, right after the first frame the player sees the game in (the main window's, or the
    // battle preview's): what that frame can do without (the sound device) starts then.
    void setOnStartedUp(std::function<void()> f) { onStartedUp_ = std::move(f); }
    // The bot plays from the next frame on, pushing its events as a player's finger would.
    void setAutoplay(Autoplay* bot) { bot_ = bot; }
    // The run's game time, a script included; unlimited when negative.
    void setTimeLimit(double seconds) { limit_ = seconds; }
    bool timeUp() const { return limit_ >= 0 && elapsed_ + 1e-9 >= limit_; }
    // The player's Quit (the exit confirmation) ends the run as closing the window does.
    void requestQuit() { quitRequested_ = true; }
    // The run is over: the platform quit, the player quit, or the time ran out.
    bool stopped() const { return quit_ || quitRequested_ || timeUp(); }

    void drawFrame();
    void frame(bool forceDraw = false);
    bool startedUp() const { return startupReported_; }
    bool screenshot(const std::string& path, std::string* err);

    bool quit() const { return quit_; }
    bool quitByPlayer() const { return quit_ || quitRequested_; }
    double elapsed() const { return elapsed_; }
    void resetClock() { last_ = std::chrono::steady_clock::now(); }

    // Seconds between frames in a window: the display's rate in a battle or under a finger, half of it
    // on a quiet main screen with the battery saver on; none while the game loads.
    double frameInterval() const;

    // Runs the script; returns 0 when every expectation held.
    int runScript(const std::vector<ScriptCommand>& cmds, const std::string& file);

private:
    bool centre(const std::string& path, eng::Vec2& at, std::string& why);
    void push(eng::InputEvent::Type t, eng::Vec2 p);
    void pushKey(eng::InputEvent::Type t, eng::Key k);
    // One script command; false with the reason when it cannot be done or its expectation fails.
    bool step(const ScriptCommand& c, std::string& why);
    bool playInput(const ScriptCommand& c, std::string& why);  // a tap, press, release, drag or key
    bool expect(const ScriptCommand& c, std::string& why);     // an expectation on the save or the scene
    void frameOnce(bool forceDraw);
    // Waits for the next frame in a window; false where the platform's own frame came too early for it.
    bool pace();
    void markStartedUp();

    const AppOptions& opt_;
    GameSession& session_;
    eng::Platform& platform_;
    std::vector<eng::InputEvent> events_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    double elapsed_ = 0;
    bool quit_ = false;
    bool quitRequested_ = false;
    double limit_ = -1;
    bool startupReported_ = false;
    bool paused_ = false;
    eng::Vec2 last_pos_;
    Autoplay* bot_ = nullptr;
    std::vector<eng::InputEvent> botEvents_;
    std::optional<double> jumpAt_;
    double jumpBy_ = 0;
    double lastDt_ = 1.0 / 60.0;
    std::chrono::steady_clock::time_point lastDraw_{};
    std::function<void()> onStartedUp_;
    uint64_t savedCommits_ = 0;
};

}  // namespace vx
