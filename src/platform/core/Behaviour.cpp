/*
 * Carries the enabled flag and passes routine requests on to the world's routines, after checking
 * that the object may run them.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/ContactInterest.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lr {

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again ends here, so the world hears only of real changes.
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (attached()) world().OnEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    // attached() is tested before the gameObject() calls, so an unattached behaviour answers false
    // without asking for its object.
    return _enabled && attached() && !destroyed() && !gameObject().isTemplate() && gameObject().activeInHierarchy();
}

RoutineId Behaviour::StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }

RoutineId Behaviour::StartRoutine(std::string name, Routine routine) {
    // The enabled flag is not tested: a disabled behaviour on an active object can still start
    // routines.
    if (destroyed() || !gameObject().activeInHierarchy() || gameObject().isTemplate()) {
        world().log().Write("Routine " + name + " not started: " + gameObject().name() + " is not active");
        return 0;
    }
    return world().routines().Start(*this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) { world().routines().Stop(*this, name); }

void Behaviour::StopRoutine(RoutineId id) { world().routines().Stop(id); }

void Behaviour::StopAllRoutines() { world().routines().StopAll(*this); }

ContactInterest Behaviour::ContactsHeard() const { return ContactInterest(); }

} // namespace lr
