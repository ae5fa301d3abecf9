#include "platform/core/ContactKinds.h"

#include "platform/core/ContactInterest.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

class Rider : public Behaviour {};
class FastRider : public Rider {};
class Bomb : public Behaviour {};

// Reacts to riders and to shields only, as a car does.
class Car : public Behaviour {
protected:
    void OnContactEnter(const Contact&) override {}
    ContactInterest ContactsHeard() const override { return ContactInterest::Carrying<Rider>().OrTagged("Shield"); }
};
// Reacts to bombs: named after the car's kinds, so it gets a bit of its own.
class Fence : public Behaviour {
protected:
    void OnContactEnter(const Contact&) override {}
    ContactInterest ContactsHeard() const override { return ContactInterest::Carrying<Bomb, Rider>(); }
};

TEST(ContactKindsTest, AnObjectIsTheKindsItsComponentsAndTagMakeIt) {
    World world(1);
    GameObject* car = world.CreateObject("Car");
    auto* hearing = car->AddComponent<Car>();
    const ContactKindBits rider = 1 << 0, shield = 1 << 1, bomb = 1 << 2;
    EXPECT_EQ(hearing->physicsCallbacks(), PhysicsCallbacks::ContactWithSome);
    EXPECT_EQ(car->kindsHeard(), rider | shield);
    EXPECT_EQ(world.Instantiate(*car)->kindsHeard(), rider | shield);

    GameObject* other = world.CreateObject("Other");
    EXPECT_EQ(other->contactKinds(), 0u);
    other->SetTag("Shield");
    EXPECT_EQ(other->contactKinds(), shield);
    auto* riding = other->AddComponent<FastRider>();
    EXPECT_EQ(other->contactKinds(), rider | shield) << "a derived component counts, as GetComponent finds it";
    other->SetTag("Untagged");
    world.Destroy(riding);
    world.Frame();
    EXPECT_EQ(other->contactKinds(), 0u);

    // A kind first named after an object last looked is found on it too; one named again keeps its bit.
    GameObject* bombObject = world.CreateObject("Bomb");
    bombObject->AddComponent<Bomb>();
    EXPECT_EQ(bombObject->contactKinds(), 0u);
    GameObject* fence = world.CreateObject("Fence");
    fence->AddComponent<Fence>();
    EXPECT_EQ(fence->kindsHeard(), bomb | rider);
    EXPECT_EQ(bombObject->contactKinds(), bomb);
}

} // namespace
} // namespace lr
