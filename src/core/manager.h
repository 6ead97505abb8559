#pragma once
// The base of the managers a running game owns, and the slots behind every `Instance()`: each manager
// type and each published component type has a fixed slot number for the whole process, so a look-up is
// an index, not a hash. A manager's header needs only this file: its `Instance()` is defined in its own
// source, where the session is known, so a change to the session rebuilds the sources and not every
// screen that names a manager.
#include <cstddef>

namespace vx {

// Base of the managers a session owns (plain objects created on first use).
class Manager {
public:
    virtual ~Manager() = default;
};

namespace session_slots {

// A new slot number; the slots number the types, the same for every session (the game has no threads).
size_t next();
template <class T>
size_t of() {
    static const size_t slot = next();
    return slot;
}

// The current session's published component at `slot`; null when there is none, or no session.
void* published(size_t slot);
void publish(size_t slot, void* instance);
// Clears the slot only while it still holds `instance` (a newer one may have taken it).
void unpublish(size_t slot, void* instance);

}  // namespace session_slots
}  // namespace vx
