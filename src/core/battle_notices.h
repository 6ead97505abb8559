#pragma once
// What the battle tells the rest of the game, and the one value it asks of it, so that the battle needs
// neither the screens nor the sounds nor the merge board: the coming head-up display and result dialogs,
// the sound, vibration and camera answer these notices; the start-up wiring supplies the plane level.
#include <functional>
#include <string>

#include "core/manager.h"
#include "core/signal.h"

namespace vx {

class BattleNotices : public Manager {
public:
    static BattleNotices& Instance();

    // The plane level the craft flies (the merge board's current plane); level 1 until wired.
    std::function<int()> curPlaneLevel;
    int planeLevel() const { return curPlaneLevel ? curPlaneLevel() : 1; }

    Signal<> battleStarted;     // a stage began (the play window resets its labels and bar)
    Signal<bool> fingerDown;    // true on a press (full speed), false on a lift (slow motion, pause)
    Signal<> gameOver;          // a virus touched the craft; the dialogs ask SceneControl what to offer
    Signal<> revived;           // the battle goes on after a revive
    Signal<> levelPassed;       // the stage is won; the craft flies out
    Signal<> flyOutDone;        // the craft has left the field: the success dialog opens
    Signal<int> progress;       // an enemy died, standing for this many of the stage's total
    Signal<bool> bossWarning;   // the three-second boss-wave warning starts (true) and ends (false)
    Signal<int> liveEnemies;    // the live-enemy count after every change
    Signal<std::string> sound;  // a battle sound effect by name ("die", "broken_3", "Warning" ...)
    Signal<int> vibrate;        // milliseconds of device vibration
    Signal<float, float> cameraShake;  // coefficient, seconds
    // A luck box was picked: its buff type (1..7) and where its icon goes (0 middle, 1 left, 2 right).
    // The play window queues the weapon hint and shows the icon, whose remaining share
    // `Player::GetBuffTimer` answers.
    Signal<int, int> weaponHint;
};

}  // namespace vx
