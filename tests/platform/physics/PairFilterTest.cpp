/*
 * Checks PairFilter::Keeps, which decides from two PairSide values whether a pair of colliders is
 * kept. Small builders fill in the sides, a table joins two of them with the expected answer, and
 * the test asks in both orders. In the table, a solid pair is kept if the simulation can move a
 * side, or if a body is involved and a side hears the contact. A pair with a trigger needs a side
 * that hears triggers, and colliders of one body or object are dropped.
 */
#include "platform/physics/PairFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lr {
namespace {

// Stand-ins for the objects and bodies the sides sit on.
int riderObject, riderBody, carObject, carBody, otherCarObject, otherCarBody, roadObject, bombObject, bombBody,
    coinObject, zoneObject;

constexpr PhysicsCallbacks kNone = PhysicsCallbacks::None;
constexpr PhysicsCallbacks kContact = PhysicsCallbacks::Contact;
constexpr PhysicsCallbacks kTrigger = PhysicsCallbacks::Trigger;

// Kinds of object that contact interests name: the rider, the rider's shield, an enemy.
constexpr ContactKindBits kRider = 1 << 0, kShield = 1 << 1, kEnemy = 1 << 2;

// The third flag says whether the simulation can move the body, which is false for a kinematic
// one. The 0 is what this side reacts to, and kinds is what it is itself. Body and object are void
// pointers that serve only as identities.
PairSide Kinematic(PhysicsCallbacks hears, const void* body, const void* object, ContactKindBits kinds = 0) {
    return {false, true, false, hears, 0, kinds, body, object};
}
PairSide Dynamic(PhysicsCallbacks hears, const void* body, const void* object, ContactKindBits kinds = 0) {
    return {false, true, true, hears, 0, kinds, body, object};
}
// A dynamic body frozen on every axis, which the simulation cannot move.
PairSide Frozen(PhysicsCallbacks hears, const void* body, const void* object) {
    // Builds the same side as Kinematic without kinds, so the filter cannot tell a frozen body
    // from a kinematic one.
    return {false, true, false, hears, 0, 0, body, object};
}
// Having no body is a null pointer. Two null bodies must not count as one shared body, or the coin
// that hears triggers would lose the road.
PairSide Static(PhysicsCallbacks hears, const void* object) {
    return {false, false, false, hears, 0, 0, nullptr, object};
}
// The body flag follows from the pointer, so the two cannot disagree.
PairSide Trigger(PhysicsCallbacks hears, const void* object, const void* body = nullptr) {
    return {true, body != nullptr, false, hears, 0, 0, body, object};
}
// A car whose behaviours react to contacts with the rider, its shield and enemies only; `also` for another
// behaviour of it.
PairSide PickyCar(PhysicsCallbacks also = kNone) {
    // The mask is 1 | 2 | 4 = 7. A rider with its shield is 1 | 2 = 3 and shares bits with it; a
    // plain car or the road has kinds 0 and shares none. This car's own kinds are 0 as well, so
    // another picky car finds nothing in it to react to.
    return {false, true,     false,     PhysicsCallbacks::ContactWithSome | also, kRider | kShield | kEnemy,
            0,     &carBody, &carObject};
}

struct PairCase {
    const char* name;
    PairSide a, b;
    bool kept;
};
void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.name;
}

// A quiet car on the road is dropped, but a dynamic bomb there is kept though nobody listens,
// because the road has to stop it. That reason does not count for triggers: the same bomb in a
// quiet trigger is dropped. The knocked-out car is kept for being dynamic, not for its kinds,
// which are 0.
const PairCase kCases[] = {
    // Contacts between rigid bodies and what they meet.
    {"CarThatHearsContactsAgainstTheRider", Kinematic(kContact, &carBody, &carObject),
     Kinematic(kNone, &riderBody, &riderObject), true},
    {"QuietCarAgainstTheRider", Kinematic(kNone, &carBody, &carObject), Kinematic(kNone, &riderBody, &riderObject),
     false},
    {"QuietCarAgainstTheRoad", Kinematic(kNone, &carBody, &carObject), Static(kNone, &roadObject), false},
    {"CarThatHearsContactsAgainstTheRoad", Kinematic(kContact, &carBody, &carObject), Static(kNone, &roadObject), true},
    {"RiderAgainstARoadThatHearsContacts", Kinematic(kNone, &riderBody, &riderObject), Static(kContact, &roadObject),
     true},
    {"CarThatHearsOnlyTriggersAgainstTheRider", Kinematic(kTrigger, &carBody, &carObject),
     Kinematic(kNone, &riderBody, &riderObject), false},
    // A car that names what it reacts to.
    {"PickyCarAgainstTheRider", PickyCar(), Kinematic(kNone, &riderBody, &riderObject, kRider), true},
    {"PickyCarAgainstTheRiderWithItsShield", PickyCar(), Kinematic(kNone, &riderBody, &riderObject, kRider | kShield),
     true},
    {"PickyCarAgainstAnEnemy", PickyCar(), Kinematic(kNone, &bombBody, &bombObject, kEnemy), true},
    {"PickyCarAgainstAnotherCar", PickyCar(), Kinematic(kNone, &otherCarBody, &otherCarObject), false},
    {"PickyCarAgainstAnotherPickyCar",
     PickyCar(),
     {false, true, false, PhysicsCallbacks::ContactWithSome, kRider, 0, &otherCarBody, &otherCarObject},
     false},
    {"PickyCarAgainstTheRoad", PickyCar(), Static(kNone, &roadObject), false},
    {"PickyCarThatAlsoHearsEverythingAgainstTheRoad", PickyCar(kContact), Static(kNone, &roadObject), true},
    {"PickyCarAgainstAKnockedOutCar", PickyCar(), Dynamic(kNone, &otherCarBody, &otherCarObject), true},
    {"DynamicBombAgainstTheRoad", Dynamic(kNone, &bombBody, &bombObject), Static(kNone, &roadObject), true},
    {"FrozenEnemyAgainstTheRoad", Frozen(kNone, &bombBody, &bombObject), Static(kNone, &roadObject), false},
    {"FrozenEnemyAgainstADynamicBomb", Frozen(kNone, &carBody, &carObject), Dynamic(kNone, &bombBody, &bombObject),
     true},
    {"DynamicBombAgainstAQuietCar", Dynamic(kNone, &bombBody, &bombObject), Kinematic(kNone, &carBody, &carObject),
     true},
    {"TwoCollidersWithoutBodiesThatHearContacts", Static(kContact, &roadObject), Static(kContact, &zoneObject), false},
    // Triggers, with anything.
    {"CoinThatHearsTriggersAgainstTheRider", Trigger(kTrigger, &coinObject), Kinematic(kNone, &riderBody, &riderObject),
     true},
    {"QuietTriggerAgainstTheRider", Trigger(kNone, &zoneObject), Kinematic(kNone, &riderBody, &riderObject), false},
    {"QuietTriggerAgainstARiderThatHearsTriggers", Trigger(kNone, &zoneObject),
     Kinematic(kTrigger, &riderBody, &riderObject), true},
    {"CoinThatHearsTriggersAgainstTheRoad", Trigger(kTrigger, &coinObject), Static(kNone, &roadObject), true},
    {"QuietTriggerAgainstADynamicBomb", Trigger(kNone, &zoneObject), Dynamic(kNone, &bombBody, &bombObject), false},
    {"TriggerThatHearsOnlyContactsAgainstTheRider", Trigger(kContact, &zoneObject),
     Kinematic(kContact, &riderBody, &riderObject), false},
    {"TwoTriggersOneHearing", Trigger(kTrigger, &coinObject), Trigger(kNone, &zoneObject), true},
    // Never within one body or one object.
    {"TriggerUnderTheBodyItBelongsTo", Trigger(kTrigger, &zoneObject, &carBody),
     Kinematic(kContact | kTrigger, &carBody, &carObject), false},
    {"TwoCollidersOfOneObject", Trigger(kTrigger, &coinObject), Static(kContact, &coinObject), false},
};

class PairFilterCases : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairFilterCases, KeepExactlyThePairsSomethingReads) {
    const PairCase& c = GetParam();
    EXPECT_EQ(PairFilter::Keeps(c.a, c.b), c.kept);
    // A rule that looked at the hearing of one side only could pass the line above and would fail
    // here.
    EXPECT_EQ(PairFilter::Keeps(c.b, c.a), c.kept) << "either way round";
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairFilterCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lr
