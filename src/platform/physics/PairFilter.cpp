#include "platform/physics/PairFilter.h"

namespace lr {

bool PairFilter::Keeps(const PairSide& a, const PairSide& b) {
    if (a.object == b.object || (a.body && a.body == b.body))
        return false;
    if (a.trigger || b.trigger)
        return Hears(a.hears, PhysicsCallbacks::Trigger) || Hears(b.hears, PhysicsCallbacks::Trigger);
    if (a.dynamic || b.dynamic)
        return true;
    if (!a.hasBody && !b.hasBody)
        return false;
    return Hears(a.hears, PhysicsCallbacks::Contact) || Hears(b.hears, PhysicsCallbacks::Contact);
}

} // namespace lr
