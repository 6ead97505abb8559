#pragma once
// The world of one game session: its scene tree, the objects kept across scene changes, templates, and
// the services every component reaches through its object (time, input, random, prefs, wall clock, tweens).
// `frame()` runs one frame in a fixed order:
//   input → start (new components) → earlyUpdate (UI events) → fixedUpdate ×n → update → routines
//   → lateUpdate → tweens → end-of-frame routines → deferred destruction.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/scene/scene_object.h"
#include "engine/store/prefs_store.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/time/wall_clock.h"
#include "engine/tween/tween.h"

namespace eng {

class World {
public:
    World(PrefsStore& prefs, const WallClock& clock, uint64_t seed, LogSink log = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    // A second source, for what only the picture shows (a shake, a backdrop's choice): drawing or not
    // drawing never moves the one the game's rules draw from, so a seed plays the same with or without a
    // window.
    Random& lookRandom() { return lookRandom_; }
    PrefsStore& prefs() { return prefs_; }
    const WallClock& clock() const { return clock_; }
    TweenRunner& tweens() { return tweens_; }
    void log(LogLevel level, std::string_view msg) const {
        if (log_) log_(level, msg);
    }

    // The scene: everything below `root()` goes when the scene changes; objects under `persistent()`
    // stay (managers with a per-frame tick live there).
    SceneObject& root() { return *root_; }
    SceneObject& persistent() { return *persistent_; }
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Replaces the scene: every object under root() is destroyed, then `build` makes the new scene. Asked
    // during a frame, the change happens at the end of that frame (the caller may be one of the objects).
    void loadScene(std::function<void(World&)> build);

    // Named templates: a builder makes a fresh object tree (under `parent`, or the root).
    using Builder = std::function<SceneObject&(World&, SceneObject* parent)>;
    void addTemplate(std::string name, Builder b);
    bool hasTemplate(std::string_view name) const;
    SceneObject* instantiate(std::string_view name, SceneObject* parent = nullptr);

    // Finds an object by slash path: the exact path from the root (the persistent root's children count
    // as top level too), or else the one object whose path ends with these names.
    SceneObject* find(std::string_view path) const;
    // Slash paths of every object active in the hierarchy, depth first.
    std::vector<std::string> activePaths() const;

    // Runs one frame of `dt` real seconds with these input events.
    void frame(double dt, const std::vector<InputEvent>& events);
    uint64_t frameIndex() const { return time_.frameCount(); }

    // Told of every tap that lands on an interactable button, before its action (the game answers each
    // with a sound); unset, nothing is told.
    std::function<void()> buttonTapped;

    // Platform notices, sent to every component that is active.
    void notifyPause(bool paused);
    void notifyFocus(bool focused);
    void notifyQuit();

    // Changes whenever the tree's shape or activity changes: an object created, destroyed, moved to another
    // parent or sibling place, activated or deactivated, a component added. Each object keeps the same count
    // for its own subtree (SceneObject::treeVersion), which caches of one part of the tree compare instead.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Such a change at `at`: counted for the world, for `at` itself and for every object above it.
    void touchHierarchy(SceneObject& at);

    // Visits every active behaviour (depth first, in object order).
    void forEachActive(const std::function<void(Behaviour&)>& fn) const;

    // How many components the frame schedules for `hook`, and how many objects have routines to tick: a
    // component that is disabled, or on an inactive object, leaves these at the next frame.
    size_t scheduled(Hook hook) const { return hooks_[static_cast<int>(hook)].size(); }
    size_t routineHosts() const { return routineHosts_.size(); }

private:
    friend class SceneObject;
    void queueDestroy(SceneObject* o);
    void flushDestroyed();
    void collect(SceneObject& o, std::vector<Behaviour*>& out) const;
    // Depth first below `o`: the first active object whose path ends with "/" + tail; the first inactive
    // one seen on the way is kept in `inactiveMatch`.
    static SceneObject* findByTail(const SceneObject& o, std::string_view tail, SceneObject*& inactiveMatch);
    void dispatchEvents(const std::vector<InputEvent>& events);
    // Schedules: a component joins its hooks' lists when enabled; leavers go at the next refresh.
    void schedule(Behaviour& b);
    void unschedule(Behaviour& b);
    void disabled();
    void reorder();
    void refreshSchedules();
    void tickRoutines(bool endOfFrame);
    static bool live(const Behaviour* b, uint64_t frame);
    template <class Call>
    void runHook(Hook hook, uint64_t frame, Call call);

    PrefsStore& prefs_;
    const WallClock& clock_;
    LogSink log_;
    Time time_;
    Input input_;
    Random random_;
    Random lookRandom_;
    TweenRunner tweens_;
    std::unique_ptr<SceneObject> root_, persistent_;
    std::map<std::string, Builder, std::less<>> templates_;
    std::vector<SceneObject*> destroyQueue_;
    HookList<Behaviour> hooks_[kHookCount] = {HookList<Behaviour>(0), HookList<Behaviour>(1),
                                              HookList<Behaviour>(2), HookList<Behaviour>(3),
                                              HookList<Behaviour>(4)};
    HookList<SceneObject> routineHosts_{0};
    uint64_t hierarchyVersion_ = 0;
    bool tearingDown_ = false;
    bool inFrame_ = false;
    std::function<void(World&)> pendingScene_;
};

}  // namespace eng
