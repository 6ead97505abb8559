#pragma once
// A scene component that publishes itself as its class's `Instance` while alive (the main window, the
// play window, the battle's spawner...): one slot of the current session, so tests that make a fresh
// session find none left over.
#include "core/manager.h"
#include "engine/scene/behaviour.h"

namespace vx {

template <class T>
class Published : public eng::Behaviour {
public:
    static T* Instance() { return static_cast<T*>(session_slots::published(session_slots::of<T>())); }

protected:
    void awake() override { session_slots::publish(session_slots::of<T>(), static_cast<T*>(this)); }
    void onDestroy() override { session_slots::unpublish(session_slots::of<T>(), static_cast<T*>(this)); }
};

}  // namespace vx
