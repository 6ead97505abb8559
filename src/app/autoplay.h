#pragma once
// The autoplay bot (--autoplay): plays as a person would, through the same pointer path a player's finger
// takes. On the main screen it follows the first-run tutorial, then buys, merges, opens crates, tidies the
// board and starts a battle every so often; in a battle it keeps the finger on the craft and steers by the
// battle pilot; it answers every dialog and tip that opens (revive and result offers taken, videos watched
// to the end). Each frame it looks at the scene and hands the frame's pointer events to the caller, which
// pushes them into the platform. Its choices and its pauses come from its own seeded random source.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_pilot.h"
#include "core/signal.h"
#include "engine/input/input_event.h"
#include "engine/time/random.h"
#include "engine/ui/ui.h"

namespace vx {

class GameSession;
class AbstractUIWindow;

class Autoplay {
public:
    // What the bot did, for the end-of-run summary.
    struct Tally {
        int taps = 0, drags = 0, buys = 0, merges = 0, sold = 0, crates = 0, battles = 0, won = 0, lost = 0,
            revives = 0, ads = 0, answered = 0, boxes = 0;
    };

    Autoplay(GameSession& session, uint64_t seed);

    // The pointer and key events of the coming frame (`dt` seconds long), appended to `out`.
    void act(double dt, std::vector<eng::InputEvent>& out);

    const Tally& tally() const { return tally_; }
    // One line about the run: the stage reached, the tutorial and what the bot did.
    std::string summary() const;

private:
    // One frame of a gesture: an event (or none), then the frames to leave before the next step.
    struct Step {
        bool hasEvent = false;
        eng::InputEvent event;
        int waitFrames = 0;
    };

    void battleFrame(double dt, std::vector<eng::InputEvent>& out);
    void mainFrame();
    void tutorialFrame();
    // The dialog or tip on top that wants an answer (the tutorial's pointing tip does not), or none.
    AbstractUIWindow* openDialog() const;
    // Answers the topmost dialog or tip; false when none is open.
    bool answerDialog();
    // The centre of an active interface element, by path; false when it is not there or not shown.
    bool centreOf(const std::string& path, eng::Vec2& at) const;
    void tap(eng::Vec2 at);
    void tapPath(const std::string& path);
    void drag(eng::Vec2 from, eng::Vec2 to);
    void key(eng::Key k);
    void pause(double lo, double hi);
    void lift(std::vector<eng::InputEvent>& out);
    eng::InputEvent pointer(eng::InputEvent::Type t, eng::Vec2 at) const;
    int frames(double seconds) const;

    bool tryMerge();
    bool tryCrate();
    bool tryBuy();
    bool trySell();
    bool tryTidy();

    GameSession& session_;
    eng::Random random_;
    BattlePilot pilot_;
    std::deque<Step> steps_;
    double dt_ = 1.0 / 60;
    double clock_ = 0;
    double nextBattleAt_ = 0;
    bool fingerDown_ = false;
    eng::Vec2 finger_;
    bool inBattle_ = false;
    // The dialog being answered, and how often it was answered without closing.
    const AbstractUIWindow* answering_ = nullptr;
    std::vector<const eng::Button*> tapped_;  // its buttons tapped so far
    bool wantsVideo_ = false;                 // this time the player takes the video offer
    int waitedOn_ = 0;                        // answers spent waiting on a dialog without buttons
    int lastPhase_ = -1;                      // the battle's phase last frame
    bool watching_ = false;                   // a full-screen ad is up
    Tally tally_;
    Subscription boxSub_;  // counts the luck boxes caught
};

}  // namespace vx
