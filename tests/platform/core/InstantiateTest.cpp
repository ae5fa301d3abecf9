/*
 * Copies object hierarchies with World::Instantiate and compares each copy with its original. Most
 * of the setup comes from templates, which take part in no frame steps and are not counted as live
 * objects; a live object can be copied in the same way. The main rule under test is that a handle
 * pointing into the copied hierarchy is redirected to the matching copy, while one pointing
 * outside keeps its target. Names, poses, flags, step order, placement and hand-written copy
 * constructors are covered as well.
 */
#include "platform/core/World.h"

#include "platform/core/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace lr {
namespace {

using coretest::Recorder;
using coretest::Steps;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
    // Compares the distance between the points, not each axis. A NaN in either makes the
    // comparison false, so it is reported as a failure.
    if (glm::length(actual - expected) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Near(glm::quat actual, glm::quat expected) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // limit allows about half a degree. The absolute value is needed because q and -q are the same
    // rotation.
    if (std::abs(glm::dot(actual, expected)) > 1.0f - 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ";
}

class Wheel : public Behaviour {
public:
    // Tests set values other than this default, so a copy that was merely default-constructed
    // would be noticed.
    float grip = 1.0f;
};

// Handles of every kind a designer wires up: to the copied root, to a child, to a child's component, in a list,
// and to things outside the copied hierarchy.
class Links : public Behaviour {
public:
    Ref<GameObject> self;
    Ref<GameObject> body;
    Ref<Wheel> wheel;
    Ref<Transform> bodyTransform;
    Ref<Links> itself;
    std::vector<Ref<GameObject>> parts;
    Ref<GameObject> road;        // a live object outside
    Ref<GameObject> coinPattern; // another template
};

// Plain pointers into the World that made the objects; nothing here keeps them alive.
struct Truck {
    GameObject* root;
    Links* links;
};

// Truck (Links) > Body (Wheel) > Spare (inactive); the same shape as a template or as a live object.
Truck MakeTruck(World& world, bool asTemplate, GameObject* road, GameObject* coinPattern) {
    GameObject* root = asTemplate ? world.CreateTemplate("Truck") : world.CreateObject("Truck");
    root->SetTag("Traffic");
    root->transform().SetLocalPosition({1, 2, 3});
    root->transform().SetLocalScale({2, 2, 2});
    // The children are made with CreateObject in both cases. Below a template root they belong to
    // the template and are not counted as live.
    GameObject* body = world.CreateObject("Body", &root->transform());
    body->SetTag("Chassis");
    body->transform().SetLocalPosition({0, 1, 0});
    body->transform().SetLocalEulerAngles({0, 90, 0});
    body->transform().SetLocalScale({1, 0.5f, 1});
    Wheel* wheel = body->AddComponent<Wheel>();
    wheel->grip = 0.25f;
    GameObject* spare = world.CreateObject("Spare", &body->transform());
    spare->SetActive(false);

    // Comes last because the handles need the finished children and the wheel.
    Links* links = root->AddComponent<Links>();
    links->self = root;
    links->body = body;
    links->wheel = wheel;
    links->bodyTransform = &body->transform();
    links->itself = links;
    // Mixes three targets inside the hierarchy with Road outside it, so remapping has to decide
    // entry by entry and not for the list as a whole.
    links->parts = {Ref<GameObject>(root), Ref<GameObject>(body), Ref<GameObject>(spare), Ref<GameObject>(road)};
    links->road = road;
    links->coinPattern = coinPattern;
    return {root, links};
}

// Runs the same checks on a template and on a live truck, as the remapping must not depend on
// which of the two is copied.
TEST(InstantiateTest, HandlesInsideTheCopyPointAtTheCopiesAndOthersStay) {
    for (bool fromTemplate : {true, false}) {
        SCOPED_TRACE(fromTemplate ? "from a template" : "from a live object");
        World world(1);
        GameObject* road = world.CreateObject("Road");
        GameObject* coinPattern = world.CreateTemplate("Coin");
        Truck original = MakeTruck(world, fromTemplate, road, coinPattern);

        GameObject* copy = world.Instantiate(*original.root);

        ASSERT_NE(copy, original.root);
        GameObject& body = copy->transform().Find("Body")->gameObject();
        GameObject& spare = copy->transform().Find("Body/Spare")->gameObject();
        Links* links = copy->GetComponent<Links>();
        ASSERT_NE(links, nullptr);
        // If the copy shared the original's component, the handle checks below would be comparing
        // the wrong object.
        ASSERT_NE(links, original.links);
        EXPECT_EQ(links->self.get(), copy);
        EXPECT_EQ(links->body.get(), &body);
        EXPECT_EQ(links->wheel.get(), body.GetComponent<Wheel>());
        EXPECT_EQ(links->bodyTransform.get(), &body.transform());
        EXPECT_EQ(links->itself.get(), links);
        EXPECT_THAT(links->parts, ElementsAre(copy, &body, &spare, road));
        // Road and the coin template are not part of the truck, so their handles keep the original
        // addresses instead of being cleared or copied.
        EXPECT_EQ(links->road.get(), road);
        EXPECT_EQ(links->coinPattern.get(), coinPattern);

        // The original is untouched.
        EXPECT_EQ(original.links->self.get(), original.root);
        // Remapping must write to the copy's handles alone. These lines would fail if the
        // original's had been redirected along with them.
        EXPECT_EQ(original.links->wheel.get(),
                  original.root->transform().Find("Body")->gameObject().GetComponent<Wheel>());
        EXPECT_EQ(original.links->parts[1].get(), &original.root->transform().Find("Body")->gameObject());
    }
}

TEST(InstantiateTest, ACopyKeepsNamesTagsActiveFlagsPosesAndDesignerValues) {
    World world(1);
    Truck original = MakeTruck(world, true, world.CreateObject("Road"), nullptr);
    // Switched off on the template before copying, since a new component's default would not show
    // whether the flag was carried over.
    original.root->transform().Find("Body")->gameObject().GetComponent<Wheel>()->SetEnabled(false);

    GameObject* copy = world.Instantiate(*original.root);

    EXPECT_EQ(copy->name(), "Truck");
    EXPECT_EQ(copy->tag(), "Traffic");
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_TRUE(Near(copy->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(copy->transform().localScale(), {2, 2, 2}));
    Transform& body = *copy->transform().Find("Body");
    EXPECT_EQ(body.gameObject().tag(), "Chassis");
    EXPECT_TRUE(Near(body.localPosition(), {0, 1, 0}));
    EXPECT_TRUE(Near(body.localRotation(), Transform::EulerToQuat({0, 90, 0})));
    EXPECT_TRUE(Near(body.localScale(), {1, 0.5f, 1}));
    Wheel* wheel = body.gameObject().GetComponent<Wheel>();
    EXPECT_FLOAT_EQ(wheel->grip, 0.25f);
    EXPECT_FALSE(wheel->enabled());
    GameObject& spare = copy->transform().Find("Body/Spare")->gameObject();
    // The spare's own inactive flag is copied, while its parent Body reads as active now that it
    // no longer sits under a template.
    EXPECT_FALSE(spare.activeSelf());
    EXPECT_TRUE(body.gameObject().activeInHierarchy());
    // Road plus the three objects of the copy. The three in the template do not count.
    EXPECT_EQ(world.liveObjectCount(), 1 + 3);
}

// Each copy records into the same steps list under the same label, so the order tells them apart:
// create and enable run in pairs, one copy after the other, and both starts follow. The second of
// the two frames adds nothing, as a start happens once.
TEST(InstantiateTest, OnlyTheCopiesRunSteps) {
    Steps steps;
    World world(1);
    GameObject* car = world.CreateTemplate("Car");
    // The flag is copied with the recorder; without it the copies would add entries for their
    // frames.
    car->AddComponent<Recorder>(steps, "Car")->recordFrames = false;
    world.RunFrames(2);
    ASSERT_THAT(steps, IsEmpty());

    world.Instantiate(*car);
    world.Instantiate(*car);
    world.RunFrames(2);

    EXPECT_THAT(steps, ElementsAre("Car.OnCreate", "Car.OnEnable", "Car.OnCreate", "Car.OnEnable", "Car.OnSceneStart",
                                   "Car.OnSceneStart"));
    // Two and not three: the search passes over the template's own recorder.
    EXPECT_EQ(world.FindAll<Recorder>().size(), 2u);
}

// Without a given pose the template's pose is kept as a local one, so under Lane it is carried
// along by Lane's position and turn. A given pose is meant in world space and must come out
// unchanged even below a moved and rotated parent.
TEST(InstantiateTest, PlacesTheCopyByPositionRotationAndParent) {
    World world(1);
    GameObject* lane = world.CreateObject("Lane");
    lane->transform().SetPosition({10, 0, 0});
    lane->transform().SetEulerAngles({0, 90, 0});
    GameObject* car = world.CreateTemplate("Car");
    car->transform().SetLocalPosition({0, 0, 5});
    car->transform().SetLocalEulerAngles({0, 0, 30});
    world.CreateObject("Roof", &car->transform())->transform().SetLocalPosition({0, 1, 0});
    const glm::vec3 at(3, 4, 5);
    const glm::quat turned = Transform::EulerToQuat({0, 45, 0});

    struct Case {
        const char* label;
        GameObject* copy;
        Transform* parent;
        glm::vec3 position;
        glm::quat rotation;
    };
    // The copies are made while this table is being filled, so the four of them exist together
    // before the first check. Two go under Lane, which is what the child count at the end relies
    // on.
    const Case cases[] = {
        {"template pose, no parent", world.Instantiate(*car), nullptr, {0, 0, 5}, Transform::EulerToQuat({0, 0, 30})},
        {"template pose under a parent", world.Instantiate(*car, &lane->transform()), &lane->transform(),
         lane->transform().TransformPoint({0, 0, 5}),
         lane->transform().rotation() * Transform::EulerToQuat({0, 0, 30})},
        {"given pose, no parent", world.Instantiate(*car, at, turned), nullptr, at, turned},
        {"given world pose under a parent", world.Instantiate(*car, at, turned, &lane->transform()), &lane->transform(),
         at, turned},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        Transform& placed = test.copy->transform();
        EXPECT_EQ(placed.parent(), test.parent);
        EXPECT_TRUE(Near(placed.position(), test.position));
        EXPECT_TRUE(Near(placed.rotation(), test.rotation));
        // The child rides along.
        EXPECT_TRUE(Near(placed.Find("Roof")->position(), placed.TransformPoint({0, 1, 0})));
    }
    EXPECT_EQ(lane->transform().childCount(), 2);
}

// The car has two wheels of the same type, so finding the match by type alone would return the
// first, with grip 0.5. The copy must be the second, with 0.75.
TEST(InstantiateTest, CopyingAComponentReturnsTheCopysMatchingComponent) {
    World world(1);
    GameObject* car = world.CreateTemplate("Car");
    car->AddComponent<Wheel>()->grip = 0.5f;
    Wheel* rear = car->AddComponent<Wheel>();
    rear->grip = 0.75f;

    // glm takes w first, so this quaternion is the identity rotation.
    Wheel* copied = world.Instantiate(*rear, glm::vec3(0, 0, 9), glm::quat(1, 0, 0, 0));

    ASSERT_NE(copied, rear);
    // Template and copy share the name Car; FindObject returns the copy, not the template.
    EXPECT_EQ(&copied->gameObject(), world.FindObject("Car"));
    EXPECT_EQ(copied, copied->gameObject().GetComponents<Wheel>()[1]);
    EXPECT_FLOAT_EQ(copied->grip, 0.75f);
    EXPECT_TRUE(Near(copied->transform().position(), {0, 0, 9}));
}

// Components may write their own copy constructor (to leave registrations behind); handles they copy or assign
// there are remapped like any other, and handles that only lived during the copy are no trouble.
class Convoy : public Behaviour {
public:
    // Has to be spelled out, because declaring a copy constructor removes the implicit default
    // one.
    Convoy() = default;
    // Names Behaviour(other) explicitly; left out, the base would be default-constructed and lose
    // the original's state. The leader handle is assigned in the body rather than initialised, so
    // assignment is put to the test as well.
    Convoy(const Convoy& other) : Behaviour(other) {
        leader = other.leader;
        for (const Ref<GameObject>& car : other.cars) {
            // A local handle that is gone again before the copy is complete. The push_back below
            // may also move the handles already in the list, so remapping cannot depend on the
            // address a handle had when it was first copied.
            Ref<GameObject> kept = car;
            if (kept)
                cars.push_back(kept); // grows the list one by one
        }
    }
    Ref<GameObject> leader;
    std::vector<Ref<GameObject>> cars;
};

// Nine cars inside the convoy and Road outside it make ten entries, enough to force the growing
// list to move several times during the copy. The leader shares its target with the first entry,
// and both must end up at the same copied child.
TEST(InstantiateTest, AHandWrittenCopyConstructorStillRemapsHandles) {
    World world(1);
    GameObject* road = world.CreateObject("Road");
    GameObject* convoy = world.CreateTemplate("Convoy");
    Convoy* original = convoy->AddComponent<Convoy>();
    for (int i = 0; i < 9; ++i) {
        original->cars.emplace_back(world.CreateObject("Car" + std::to_string(i), &convoy->transform()));
    }
    original->cars.emplace_back(road);
    original->leader = original->cars[0];

    GameObject* copy = world.Instantiate(*convoy);

    Convoy* copied = copy->GetComponent<Convoy>();
    ASSERT_EQ(copied->cars.size(), 10u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(copied->cars[i].get(), &copy->transform().GetChild(i)->gameObject()) << i;
    EXPECT_EQ(copied->cars[9].get(), road);
    EXPECT_EQ(copied->leader.get(), &copy->transform().GetChild(0)->gameObject());
}

} // namespace
} // namespace lr
