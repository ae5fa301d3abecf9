#pragma once

#include "platform/core/Behaviour.h"

namespace lr {

// One side of a pair of simulated objects, as the pair filter sees it: a collider of its own (a trigger, a
// collider without a rigid body, or a mesh), or a rigid body made of the colliders that belong to it.
struct PairSide {
    bool trigger = false;
    bool hasBody = false; // it belongs to a rigid body (kinematic or dynamic), so its contacts are reported
    bool movable = false; // a dynamic rigid body free on some axis: the simulation needs its contacts to push it
    PhysicsCallbacks hears = PhysicsCallbacks::None; // what its object's behaviours (a body's: its parts') hear
    ContactKindBits kindsHeard = 0; // with ContactWithSome: the kinds of object whose contacts they hear
    ContactKindBits kinds = 0;      // the kinds of object it is (a body: that its parts are)
    const void* body = nullptr;     // the rigid body it belongs to
    const void* object = nullptr;   // the object it sits on (a body's own object)

    bool operator==(const PairSide&) const = default;
};

// Which pairs the simulation tests at all: exactly those whose results something reads.
//   - A pair with a trigger is kept when a side hears trigger events (the other side may be anything).
//   - A contact pair is kept when a side is a dynamic rigid body that the simulation can move; otherwise when a
//     side belongs to a rigid body, as contacts need, and a side hears contacts with the other (a behaviour that
//     names the objects it hears contacts with does not hear the others). So a kinematic body's contacts are
//     reported wherever a behaviour is there to hear them.
//   - Two sides of one rigid body, or on one object, never report each other.
// Both sides of a kept pair hear of it, as before; what is left out would only have reached behaviours that do
// nothing with it.
class PairFilter {
public:
    static bool Keeps(const PairSide& a, const PairSide& b);

private:
    static bool HearsContactWith(const PairSide& self, const PairSide& other);
};

} // namespace lr
