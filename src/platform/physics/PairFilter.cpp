/*
 * Decides from the two sides' fields alone whether a pair is worth testing; the first rule that
 * matches settles it.
 */
#include "platform/physics/PairFilter.h"

namespace lr {

bool PairFilter::Keeps(const PairSide& a, const PairSide& b) {
    // Without the null check, two sides with no body would count as sharing one and be dropped.
    if (a.object == b.object || (a.body && a.body == b.body))
        return false;
    if (a.trigger || b.trigger)
        return Hears(a.hears, PhysicsCallbacks::Trigger) || Hears(b.hears, PhysicsCallbacks::Trigger);
    if (a.movable || b.movable)
        return true;
    if (!a.hasBody && !b.hasBody)
        return false;
    return HearsContactWith(a, b) || HearsContactWith(b, a);
}

bool PairFilter::HearsContactWith(const PairSide& self, const PairSide& other) {
    return Hears(self.hears, PhysicsCallbacks::Contact) ||
           (Hears(self.hears, PhysicsCallbacks::ContactWithSome) && (self.kindsHeard & other.kinds) != 0);
}

} // namespace lr
