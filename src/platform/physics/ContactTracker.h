#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lr {

// A collider as the physics numbers it. Each time a collider starts taking part it gets the next number, so the
// numbers follow the order in which colliders came, and events sorted by them repeat exactly from run to run.
using ColliderId = uint32_t;

// Two colliders, the lower number first.
struct ColliderPair {
    ColliderId a = 0;
    ColliderId b = 0;

    static ColliderPair Of(ColliderId x, ColliderId y) { return x < y ? ColliderPair{x, y} : ColliderPair{y, x}; }
    bool Has(ColliderId id) const { return a == id || b == id; }
    ColliderId Other(ColliderId id) const { return id == a ? b : a; }
    auto operator<=>(const ColliderPair&) const = default;
};

// Turns what each physics step found into the events to send, and remembers it for the next step.
//
// A trigger pair enters in the step it starts to overlap and exits in the step it stops. A contact pair enters in
// the step its shapes first overlap, and stays touching while a point of it is within kKeepDistance, so a resting
// contact that jitters about zero does not enter again and again. A collider that stops taking part is owed the
// exit of every trigger pair it was in: sent at the next step, or at once if it is destroyed first.
//
// Callbacks may switch colliders off while a step's events go out. An enter or contact of a collider no longer
// taking part is held back, and an enter held back that way owes no exit either: exits never come without an
// earlier enter. Exits due in the step still go out, since their enters did.
//
// It knows nothing of the simulation: colliders are numbers, and the physics world sends the events.
class ContactTracker {
public:
    static constexpr float kKeepDistance = 0.01f; // world units

    struct Touch {
        ColliderPair pair;
        float nearest = 0.0f; // the least separation of its points: negative while the shapes overlap
    };
    // An exit owed because `leaver` stopped taking part while inside (or around) `other`.
    struct Exit {
        ColliderId leaver = 0;
        ColliderId other = 0;
        bool operator==(const Exit&) const = default;
    };
    struct Entered {
        ColliderPair pair;
        size_t touch = 0; // its index in the touches given to Step
    };
    // One step's events, in the order they go out.
    struct Events {
        std::vector<Exit> owed;
        std::vector<ColliderPair> exits;
        std::vector<ColliderPair> enters;
        std::vector<Entered> contacts;
    };

    // Where the events go: the physics world tells both sides' objects.
    class Delivery {
    public:
        // False once the collider has stopped taking part, also when that happened in a callback of this step.
        virtual bool TakingPart(ColliderId id) const = 0;
        virtual void SendExit(ColliderId leaver, ColliderId other) = 0;
        virtual void SendEnter(ColliderPair pair) = 0;
        virtual void SendContact(const Entered& contact) = 0;

    protected:
        ~Delivery() = default;
    };

    // The step's events, from the trigger pairs overlapping now and the contact pairs touching now (each pair at
    // most once, in any order).
    Events Step(std::vector<ColliderPair> overlaps, std::span<const Touch> touches);
    void Send(const Events& events, Delivery& delivery);

    // The collider stopped taking part: each trigger pair it was in owes an exit, at the next step.
    void Leave(ColliderId id);
    // The colliders (the numbers one collider had) are destroyed, and have left: their owed exits go out now.
    void Forget(std::span<const ColliderId> ids, Delivery& delivery);

    // Whether the pair overlapped after the last step.
    bool Overlapping(ColliderPair pair) const;
    // Whether an owed exit still names the collider.
    bool Owes(ColliderId id) const;

private:
    std::vector<ColliderPair> _overlapping; // sorted
    std::vector<ColliderPair> _touching;    // sorted
    std::vector<Exit> _owed;                // in the order they became owed
};

} // namespace lr
