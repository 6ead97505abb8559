#pragma once
// One running game: the world (scene, time, input, random source), the prefs store, the wall clock, the
// game tables and every manager. Managers keep the names the game gives them (`CurrencyMgr::Instance()`),
// and `Instance()` answers from the current session, so each test makes a fresh session (in-memory store,
// manual clock, seeded random source) and nothing leaks from one to the next.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/manager.h"
#include "core/published.h"
#include "engine/input/input_event.h"
#include "engine/store/prefs_store.h"
#include "engine/time/wall_clock.h"

namespace eng {
class World;
class Random;
}  // namespace eng

namespace vx {

struct GameTables;

class GameSession {
public:
    GameSession(std::unique_ptr<eng::PrefsStore> prefs, std::unique_ptr<eng::WallClock> clock,
                uint64_t seed = 1);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // A session for tests: memory store, a manual clock at 2026-12-22T12:00:00, seed 1, the shipped tables.
    static std::unique_ptr<GameSession> forTests(uint64_t seed = 1);

    static GameSession& current();
    static bool hasCurrent();

    eng::World& world() { return *world_; }
    eng::PrefsStore& prefs() { return *prefs_; }
    const eng::WallClock& clock() const { return *clock_; }
    eng::WallClock& mutableClock() { return *clock_; }
    // The manual clock when the session runs on one (tests, headless runs); null for the system clock.
    eng::ManualClock* manualClock() { return dynamic_cast<eng::ManualClock*>(clock_.get()); }
    eng::Random& random();

    // The game tables; loaded before start-up (the game refuses to start when they do not load).
    GameTables& tables();
    void setTables(std::unique_ptr<GameTables> t);

    // The session's manager of type T, created on first use with T() .
    template <class T>
    T& manager() {
        const size_t slot = typeSlot<T>();
        if (slot < managers_.size() && managers_[slot]) return static_cast<T&>(*managers_[slot]);
        auto m = std::make_unique<T>();
        T& ref = *m;
        if (slot >= managers_.size()) managers_.resize(slot + 1);
        managers_[slot] = std::move(m);
        order_.push_back(slot);
        return ref;
    }
    template <class T>
    bool hasManager() const {
        const size_t slot = typeSlot<T>();
        return slot < managers_.size() && managers_[slot] != nullptr;
    }

    // Scene components that publish themselves as `Instance` while alive.
    template <class T>
    void publish(T* instance) {
        publishAt(typeSlot<T>(), instance);
    }
    template <class T>
    void unpublish(T* instance) {
        unpublishAt(typeSlot<T>(), instance);
    }
    template <class T>
    T* published() const {
        return static_cast<T*>(publishedAt(typeSlot<T>()));
    }
    void publishAt(size_t slot, void* instance);
    // Clears the slot only while it still holds `instance` (a newer one may have taken it).
    void unpublishAt(size_t slot, void* instance);
    void* publishedAt(size_t slot) const { return slot < published_.size() ? published_[slot] : nullptr; }

    // Runs frames of `step` seconds for `seconds` of game time, with no input; the manual clock (if any)
    // moves with them. Tests and headless runs use it.
    void advance(double seconds, double step = 1.0 / 60.0);
    // One frame with these events.
    void frame(double dt, const std::vector<eng::InputEvent>& events = {});

    // The switchable log (see Debugger).
    bool isDebug = true;
    std::deque<std::string> recentLog;                   // last lines, for tests and the crash report
    std::function<void(std::string_view)> logOutput;     // lines while `isDebug` (stderr by default)
    std::function<void(std::string_view)> logRecord;     // every line, switched on or not (the log file)
    std::function<void(std::string_view)> noticeOutput;  // the player's notices (stderr by default)
    // What opening the save had to do that the player should know (a save set aside, an empty one), shown
    // on screen once the interface is up.
    std::string saveOpenNotice;
    // How the game quits (the platform's quit), set by the application; a session without it (tests,
    // headless runs) stays open.
    std::function<void()> quitGame;

private:
    std::unique_ptr<eng::PrefsStore> prefs_;
    std::unique_ptr<eng::WallClock> clock_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<GameTables> tables_;
    // Managers and published components sit at their type's slot: an Instance() is an index, not a hash.
    template <class T>
    static size_t typeSlot() {
        return session_slots::of<T>();
    }
    std::vector<std::unique_ptr<Manager>> managers_;
    std::vector<size_t> order_;  // slots in the order their managers were made
    std::vector<void*> published_;
    GameSession* previous_ = nullptr;
};

// The switchable log: every log line of the game goes through here; it is shown only while `isDebug` is
// on, and always kept in the session's record. A notice is the rare line the player should read in a
// normal run; it is always shown.
class Debugger {
public:
    static bool isDebug();
    static void setDebug(bool on);
    static void Log(std::string_view message);
    static void LogError(std::string_view message);
    static void Notice(std::string_view message);
};

}  // namespace vx
