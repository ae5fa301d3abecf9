/*
 * Checks how a behaviour's physics callbacks are worked out, first for classes and then for live
 * objects. The small classes override contact or trigger callbacks with different access levels
 * and depths of inheritance, and static_assert compares the answer for each at compile time. The
 * second half adds, copies and destroys behaviours on an object and compares the combined flags
 * after each step. Destruction is followed by a frame before the flags are read.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/ContactInterest.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// Overrides a callback that has nothing to do with physics, so it must count as hearing none.
class Quiet : public Behaviour {
protected:
    void OnFrame() override {}
};
class HearsContactsOpenly : public Behaviour {
public:
    void OnContactEnter(const Contact&) override {}
};
class HearsContacts : public Behaviour {
protected:
    void OnContactEnter(const Contact&) override {}
};
// The override is private here, protected in HearsContacts and public in HearsContactsOpenly; the
// answer must not depend on the access.
class HearsEntries : public Behaviour {
    void OnTriggerEnter(Collider&) override {}
};
class HearsExits final : public Behaviour {
    void OnTriggerExit(Collider&) override {}
};
class HearsBoth : public HearsContacts {
protected:
    void OnTriggerEnter(Collider&) override {}
};
// Overrides nothing itself; both callbacks come from its bases and must still be found.
class HearsWhatItsBaseHears : public HearsBoth {};
// Inherits the contact override but narrows it to objects tagged Rider, which turns its flag from
// Contact into ContactWithSome.
class HearsRiders : public HearsContacts {
protected:
    ContactInterest ContactsHeard() const override { return ContactInterest::Tagged("Rider"); }
};

TEST(BehaviourTest, KnowsWhichPhysicsCallbacksItsClassOverrides) {
    constexpr auto none = PhysicsCallbacks::None, contact = PhysicsCallbacks::Contact,
                   trigger = PhysicsCallbacks::Trigger;
    static_assert(Behaviour::PhysicsCallbacksOf<Behaviour>() == none);
    static_assert(Behaviour::PhysicsCallbacksOf<Quiet>() == none);
    static_assert(Behaviour::PhysicsCallbacksOf<HearsContactsOpenly>() == contact);
    static_assert(Behaviour::PhysicsCallbacksOf<HearsContacts>() == contact);
    static_assert(Behaviour::PhysicsCallbacksOf<HearsEntries>() == trigger);
    // A final class cannot be looked into, so it counts as hearing everything.
    static_assert(Behaviour::PhysicsCallbacksOf<HearsExits>() == (contact | trigger));
    static_assert(Behaviour::PhysicsCallbacksOf<HearsBoth>() == (contact | trigger));
    static_assert(Behaviour::PhysicsCallbacksOf<HearsWhatItsBaseHears>() == (contact | trigger));

    // An object hears what any of its behaviours hears: as they are added, copied and destroyed.
    World world(1);
    GameObject* car = world.CreateObject("Car");
    car->AddComponent<Quiet>();
    EXPECT_EQ(car->physicsCallbacks(), none);
    auto* entries = car->AddComponent<HearsEntries>();
    EXPECT_EQ(entries->physicsCallbacks(), trigger);
    EXPECT_EQ(car->physicsCallbacks(), trigger);
    // The narrowing comes from a virtual method, so it is checked on a component instance and not
    // among the compile-time cases above.
    auto* riders = car->AddComponent<HearsRiders>();
    EXPECT_EQ(riders->physicsCallbacks(), PhysicsCallbacks::ContactWithSome);
    EXPECT_EQ(car->physicsCallbacks(), PhysicsCallbacks::ContactWithSome | trigger);
    auto* contacts = car->AddComponent<HearsContacts>();
    // Contact does not swallow ContactWithSome: the flags are joined bit by bit, and both stay set
    // while both behaviours are there.
    EXPECT_EQ(car->physicsCallbacks(), contact | PhysicsCallbacks::ContactWithSome | trigger);

    // Copied while the three hearing behaviours are still on the car, so the copy starts with the
    // full set of flags.
    GameObject* copy = world.Instantiate(*car);
    EXPECT_EQ(copy->physicsCallbacks(), contact | PhysicsCallbacks::ContactWithSome | trigger);

    world.Destroy(entries);
    world.Destroy(riders);
    // The frame lets the destruction take effect; after it, the flags of the two removed
    // behaviours must be gone and only Contact remains.
    world.Frame();
    EXPECT_EQ(car->physicsCallbacks(), contact);
    world.Destroy(contacts);
    world.Frame();
    EXPECT_EQ(car->physicsCallbacks(), none);
    // The copy has behaviours of its own, so emptying the car leaves its flags alone.
    EXPECT_EQ(copy->physicsCallbacks(), contact | PhysicsCallbacks::ContactWithSome | trigger);
}

} // namespace
} // namespace lr
