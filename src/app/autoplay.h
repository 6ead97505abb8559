#pragma once
// The autoplay bot (--autoplay): plays as a person would, through the same pointer path a player's finger
// takes. On the main screen it follows the first-run tutorial, then buys, merges, opens crates, tidies the
// board and starts a battle every so often; between those it runs the hub's errands when their markers
// call (tasks to claim, the sign-in, the wheel, the card draw, air drops, the boost and time props, the
// shop, the plane gallery and the try-out); in a battle it keeps the finger on the craft and steers by the
// battle pilot; it answers every dialog and tip that opens (revive and result offers taken, hints
// confirmed, videos watched to the end some of the time). Each frame it looks at the scene and hands the
// frame's pointer events to the caller, which pushes them into the platform. Its choices and its pauses
// come from its own seeded random source.
#include <cstdint>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_pilot.h"
#include "core/game_session.h"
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
            revives = 0, ads = 0, answered = 0, boxes = 0, fled = 0;  // fled: battles left unfinished
        // The hub's errands, each counted when the bot takes what it went for.
        int tasks = 0, signIns = 0, spins = 0, draws = 0, airDrops = 0, boosts = 0, timeProps = 0,
            shopBuys = 0, skins = 0, tryOuts = 0, hints = 0;
    };

    // Where the bot is going on the main screen; its dialog is answered with that in mind.
    enum class Errand { None, Tasks, SignIn, Wheel, Draw, AirDrop, Boost, TimeProp, Shop, Gallery, TryOut };

    Autoplay(GameSession& session, uint64_t seed);

    // The pointer and key events of the coming frame (`dt` seconds long), appended to `out`.
    void act(double dt, std::vector<eng::InputEvent>& out);

    const Tally& tally() const { return tally_; }
    // One line about the run: the stage reached, the tutorial and what the bot did.
    std::string summary() const;
    // A line of progress per game minute goes to `out` (none when null), blank-separated: game seconds,
    // the highest plane level, the next stage, coins, gems, income a second, the quick buy's level and
    // price, free slots, and battles won, lost and left.
    void traceTo(std::ostream* out) { trace_ = out; }
    // Every errand is a gallery visit that flies the next level reached, a page down from the last (and
    // round from the top again), so that the stand shows each model in turn.
    void tourGallery() { touring_ = true; }
    // Where the craft should go when every virus well above it hugs a side wall, out of the pilot's box:
    // the field's edge on that side; x is 0 when the pilot's own aim will do.
    static eng::Vec3 wallHugger(const BattlePilot::View& view);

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
    // The hub's errands: true when the bot set off on one.
    bool tryErrand();
    // With coins for many quick buys, the shop's dearer planes fill the board instead.
    bool tryShopping();
    bool goTo(Errand e, const std::string& path);
    // The choice for the dialog the errand (or the game) opened, by what it is; null: no preference.
    eng::Button* featureChoice(AbstractUIWindow& top, const std::vector<eng::Button*>& buttons);
    eng::Button* taskChoice(const std::vector<eng::Button*>& buttons);
    eng::Button* shopChoice(const std::vector<eng::Button*>& buttons);
    eng::Button* galleryChoice(const std::vector<eng::Button*>& buttons);
    eng::Button* tourChoice(eng::Button* select, eng::Button* left, eng::Button* right, eng::Button* close);
    eng::Button* untapped(const std::vector<eng::Button*>& buttons, std::string_view name) const;
    void writeTrace();
    // The open slots with neither a plane nor a crate.
    static int freeSlots();
    // Coins enough for a shopping trip: many quick buys' worth.
    static bool rich();

    GameSession& session_;
    eng::Random random_;
    // The errands draw from their own source: the board's and the battle's choices of a seed stay as
    // they were before the errands came in.
    eng::Random errandRandom_;
    BattlePilot pilot_;
    std::deque<Step> steps_;
    double dt_ = 1.0 / 60;
    double clock_ = 0;
    double nextBattleAt_ = 0;
    bool fingerDown_ = false;
    eng::Vec2 finger_;
    bool inBattle_ = false;
    double battleStart_ = 0;
    bool givingUp_ = false;  // this battle is being left
    // The dialog being answered, and how often it was answered without closing.
    const AbstractUIWindow* answering_ = nullptr;
    std::vector<const eng::Button*> tapped_;  // its buttons tapped so far
    // The dialogs under the one answered now, each with what the bot did there.
    struct Visit {
        const AbstractUIWindow* dialog;
        std::vector<const eng::Button*> tapped;
        bool wantsVideo;
        int paged, shopRoom;
    };
    std::vector<Visit> under_;
    bool wantsVideo_ = false;  // this time the player takes the video offer
    int waitedOn_ = 0;         // answers spent waiting on a dialog without buttons
    int lastPhase_ = -1;       // the battle's phase last frame
    bool watching_ = false;    // a full-screen ad is up
    Errand errand_ = Errand::None;
    std::string menuEntry_;    // the side menu's entry to tap once the menu is out
    double nextErrandAt_ = 0;  // a look at the hub's markers now and then, not every frame
    int paged_ = 0;            // pages turned in the gallery this visit
    bool touring_ = false;     // the gallery's tour (tourGallery)
    int tourLevel_ = 0;        // the level the tour flies next (0: not started)
    int shopRoom_ = 0;         // purchases the board still has room for this shop visit
    double nextShoppingAt_ = 0;
    double nextTraceAt_ = 0;
    std::ostream* trace_ = nullptr;
    Tally tally_;
    Subscription boxSub_;  // counts the luck boxes caught
};

}  // namespace vx
