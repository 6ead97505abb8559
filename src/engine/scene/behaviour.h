#pragma once
// A component on a scene object, with the lifecycle hooks the game is written against:
//   awake        the first time its object is active in the scene (or at once, if it is)
//   onEnable     each time it becomes active in the hierarchy; onDisable each time it stops being so
//   start        before its first frame hook (earlyUpdate, fixedUpdate, update)
//   update, lateUpdate, fixedUpdate (50 Hz), earlyUpdate (before update: input dispatch)
//   onDestroy    when its object leaves the scene
//   onApplicationPause / onApplicationFocus / onApplicationQuit   platform notices
#include <cstdint>

#include "engine/routine/routine.h"

namespace eng {

class SceneObject;
class World;
class Time;
class Input;
class Random;
class PrefsStore;
class WallClock;
class TweenRunner;
class Collider;

class Behaviour {
public:
    virtual ~Behaviour() = default;
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    SceneObject& owner() const { return *owner_; }
    World& world() const;
    bool isActiveAndEnabled() const;

    // Services of the session the object lives in.
    Time& time() const;
    Input& input() const;
    Random& random() const;
    PrefsStore& prefs() const;
    const WallClock& clock() const;
    TweenRunner& tweens() const;

    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void earlyUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    uint64_t bornFrame_ = 0;      // created during this frame: first update next frame
};

}  // namespace eng
