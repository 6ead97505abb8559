/*
 * Passes a component's requests for services and routines on to its owner and the owner's world.
 * All but isActiveAndEnabled need owner_ to be set.
 */
#include "engine/scene/behaviour.h"

#include "engine/scene/world.h"

namespace eng {

World& Behaviour::world() const { return owner_->world(); }
// Both tests count: during a deactivation the object's state changes before propagateActivation
// reaches each component and clears enabledCalled_.
bool Behaviour::isActiveAndEnabled() const { return owner_ && enabledCalled_ && owner_->activeInHierarchy(); }
Time& Behaviour::time() const { return world().time(); }
Input& Behaviour::input() const { return world().input(); }
Random& Behaviour::random() const { return world().random(); }
PrefsStore& Behaviour::prefs() const { return world().prefs(); }
const WallClock& Behaviour::clock() const { return world().clock(); }
TweenRunner& Behaviour::tweens() const { return world().tweens(); }

RoutineId Behaviour::startRoutine(Routine r) {
    // An inactive object runs no routines (as its routines stop when it is deactivated).
    if (!owner_->activeInHierarchy()) return 0;
    return owner_->routines().start(std::move(r), world().time());
}
void Behaviour::stopRoutine(RoutineId id) { owner_->routines().stop(id); }
void Behaviour::stopAllRoutines() { owner_->routines().stopAll(); }

}  // namespace eng
