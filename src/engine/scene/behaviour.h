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
#include "engine/scene/hook_list.h"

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

// The hooks the world schedules each frame, each with its own list.
enum class Hook : uint8_t { Start, Early, Fixed, Update, Late };
inline constexpr int kHookCount = 5;

class Behaviour {
public:
    virtual ~Behaviour() = default;
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    SceneObject& owner() const { return *owner_; }
    World& world() const;
    bool isActiveAndEnabled() const;
    // A tag of the exact type it was made as, the same for every component of that type (null for one not
    // made by SceneObject::add): what follows from the type alone can be worked out once per tag.
    const void* exactType() const { return type_; }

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
    // A frame hook the component does not override tells the world so on its first call, and the world
    // stops calling it.
    virtual void earlyUpdate() { unused(Hook::Early); }
    virtual void update() { unused(Hook::Update); }
    virtual void lateUpdate() { unused(Hook::Late); }
    virtual void fixedUpdate() { unused(Hook::Fixed); }
    virtual void onDestroy() {}
    // Likewise: a component that does not override it hears no more contacts after the first.
    virtual void onTriggerEnter(Collider&) { unusedHooks_ |= kDeafBit; }
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

    // Whether contact notices reach it (false once it was found not to override onTriggerEnter).
    bool hearsContacts() const { return (unusedHooks_ & kDeafBit) == 0; }

private:
    friend class SceneObject;
    friend class World;
    friend ListSlot& hookSlot(Behaviour& b, int which) { return b.slots_[which]; }
    friend bool treeBefore(const Behaviour& a, const Behaviour& b);
    static constexpr uint8_t bit(Hook h) { return static_cast<uint8_t>(1u << static_cast<int>(h)); }
    void unused(Hook h) { unusedHooks_ |= bit(h); }
    bool uses(Hook h) const { return (unusedHooks_ & bit(h)) == 0; }
    static constexpr uint8_t kDeafBit = 1u << kHookCount;  // onTriggerEnter found not overridden

    SceneObject* owner_ = nullptr;
    uint32_t index_ = 0;       // place among its object's components (their order within a frame)
    uint8_t unusedHooks_ = 0;  // frame hooks (and the contact notice) found not overridden
    ListSlot slots_[kHookCount];
    bool awoken_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    uint64_t bornFrame_ = 0;      // created during this frame: first update next frame
    const void* type_ = nullptr;  // the tag of the exact type it was made as (SceneObject::get)
};

}  // namespace eng
