/*
 * Checks Transform's arithmetic in a left-handed world: poses composed through parents, Euler
 * angles, moves in own or world axes, LookAt and reparenting. Objects come from a World, expected
 * values are worked out by hand, and comparisons go through Near and SameRotation because floats
 * rarely match exactly. One test instead recomputes each pose from local values alone and holds it
 * against the pose the transform keeps, to show that a change reaches everything below it and
 * nothing else. The last test asks only for finite numbers where a zero scale leaves no inverse.
 */
#include "platform/core/Transform.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lr {
namespace {

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    // A NaN in either vector makes this comparison false, so it counts as a failure instead of
    // slipping through.
    if (glm::length(actual - expected) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(glm::quat actual, glm::quat expected) {
    // A quaternion and its negative describe the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so this limit allows a difference
    // of about 0.16 degrees.
    if (std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))) > 1.0f - 1e-6f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rotations differ: forward (" << (actual * glm::vec3(0, 0, 1)).x << ", "
                                         << (actual * glm::vec3(0, 0, 1)).y << ", " << (actual * glm::vec3(0, 0, 1)).z
                                         << ")";
}

class TransformTest : public ::testing::Test {
protected:
    // The World creates the object, and tests hold only a reference to its transform. The fixture
    // keeps the World as a member, so references stay usable for the whole test body.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->transform();
    }
    World world{1};
};

TEST_F(TransformTest, WorldPoseComesThroughTheParents) {
    Transform& bike = Make("Bike");
    bike.SetPosition({1, 2, 3});
    bike.SetEulerAngles({0, 90, 0});
    bike.SetLocalScale({2, 2, 2});
    Transform& seat = Make("Seat", &bike);
    seat.SetLocalPosition({1, 0, 0});
    seat.SetLocalEulerAngles({0, 90, 0});
    seat.SetLocalScale({1, 3, 1});
    Transform& helmet = Make("Helmet", &seat);
    helmet.SetLocalPosition({0, 0, 1});

    // Turning +90 about y carries x to -z and z to x; the parent's scale stretches the offsets.
    EXPECT_TRUE(Near(seat.position(), {1, 2, 1}));
    EXPECT_TRUE(SameRotation(seat.rotation(), Transform::EulerToQuat({0, 180, 0})));
    EXPECT_TRUE(Near(seat.eulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(seat.lossyScale(), {2, 6, 2}));
    // Helmet's offset (0, 0, 1) turns to (1, 0, 0) in Seat, and Seat's own offset makes it (2, 0,
    // 0). Bike doubles that to (4, 0, 0), turns it to (0, 0, -4) and adds (1, 2, 3), which gives
    // (1, 2, -1).
    EXPECT_TRUE(Near(helmet.position(), {1, 2, -1}));
    EXPECT_TRUE(Near(helmet.TransformPoint({0, 0, 0}), helmet.position()));
    EXPECT_TRUE(Near(helmet.InverseTransformPoint(helmet.position()), {0, 0, 0}));
    EXPECT_TRUE(Near(glm::vec3(helmet.localToWorldMatrix() * glm::vec4(0, 0, 0, 1)), helmet.position()));

    // Setting the world pose writes the matching local pose.
    helmet.SetPosition({5, 2, 3});
    EXPECT_TRUE(Near(helmet.position(), {5, 2, 3}));
    // The way back: (5, 2, 3) less Bike's position is (4, 0, 0), turned back (0, 0, 4), halved (0,
    // 0, 2). Less Seat's offset that is (-1, 0, 2), and undoing Seat's turn gives (-2, 0, -1).
    EXPECT_TRUE(Near(helmet.localPosition(), {-2, 0, -1}));
    helmet.SetRotation(glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(SameRotation(helmet.rotation(), glm::quat(1, 0, 0, 0)));
    // The parents together turn 180 degrees about y, so the local rotation must undo that. Turning
    // by -180 and by +180 is the same rotation, though the quaternions may differ in sign.
    EXPECT_TRUE(SameRotation(helmet.localRotation(), Transform::EulerToQuat({0, 180, 0})));
}

// Left-handed: x right, y up, z forward; z turns first, then x, then y.
TEST_F(TransformTest, AxesOfEulerRotations) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, up, right;
    };
    // The last two rows pin the order of the axes. For (90, 90, 0), forward is first pitched down
    // to (0, -1, 0) and the turn about y then leaves it alone; with y applied first it would end
    // up as (1, 0, 0).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},                          // turns right
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},                         // turns left
        {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},                        // turns back
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},                          // pitches down
        {{-30, 0, 0}, {0, 0.5f, 0.8660254f}, {0, 0.8660254f, -0.5f}, {1, 0, 0}}, // pitches up
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},                          // rolls left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},                        // x, then y
        {{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},                        // z, then x
    };
    Transform& t = Make("Rider");
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << test.euler.x << ", " << test.euler.y << ", " << test.euler.z << ")");
        t.SetEulerAngles(test.euler);
        EXPECT_TRUE(Near(t.forward(), test.forward));
        EXPECT_TRUE(Near(t.up(), test.up));
        EXPECT_TRUE(Near(t.right(), test.right));
        EXPECT_TRUE(Near(t.TransformDirection({0, 0, 1}), test.forward));
        // Right is the image of the local x axis, so taking it back into local space must give (1,
        // 0, 0) for each rotation.
        EXPECT_TRUE(Near(t.InverseTransformDirection(test.right), {1, 0, 0}));
    }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out; // the same angles in [0, 360)
    };
    // Each x here lies strictly between -90 and 90 degrees, where one rotation has only one set of
    // angles in the range. Outside it the same rotation could be read back as different numbers.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{45, 135, 225}, {45, 135, 225}}, {{89, 10, 20}, {89, 10, 20}}, {{-89, 350, 5}, {271, 350, 5}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}}, {{0, 720, 0}, {0, 0, 0}},     {{30, 0, 0}, {30, 0, 0}},
        {{0, 0, 179}, {0, 0, 179}},
    };
    Transform& t = Make("Rider");
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << "euler (" << test.in.x << ", " << test.in.y << ", " << test.in.z << ")");
        t.SetLocalEulerAngles(test.in);
        glm::vec3 out = t.localEulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The remainder brings the difference into -180 to 180, so 359.999 read for an
            // expected 0 counts as -0.001. A reading of exactly 360 would pass this too, which is
            // why the range is checked separately below.
            float difference = std::remainder(out[i] - test.out[i], 360.0f);
            EXPECT_NEAR(difference, 0.0f, 1e-2f) << "axis " << i << " reads " << out[i];
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
        }
    }
}

// Straight up or down the angles are not unique; the angles read back must still give the same rotation.
TEST_F(TransformTest, EulerAnglesNearTheVerticalGiveTheSameRotation) {
    Transform& t = Make("Rider");
    for (float x : {90.0f, -90.0f, 89.9f, -89.95f, 89.99f}) {
        for (glm::vec2 yz : {glm::vec2(0, 0), glm::vec2(30, 0), glm::vec2(0, 40), glm::vec2(120, -60)}) {
            SCOPED_TRACE(::testing::Message() << "euler (" << x << ", " << yz.x << ", " << yz.y << ")");
            glm::quat rotation = Transform::EulerToQuat({x, yz.x, yz.y});
            t.SetLocalRotation(rotation);
            glm::quat back = Transform::EulerToQuat(t.localEulerAngles());
            // At 90 degrees the turns about y and z share one axis, so the angles themselves
            // cannot be compared. Two directions that are not parallel fix a rotation completely,
            // so checking forward and up is enough.
            EXPECT_TRUE(Near(back * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 0, 1), 1e-3f));
            EXPECT_TRUE(Near(back * glm::vec3(0, 1, 0), rotation * glm::vec3(0, 1, 0), 1e-3f));
        }
    }
}

TEST_F(TransformTest, TranslateInOwnOrWorldAxes) {
    Transform& lane = Make("Lane");
    lane.SetEulerAngles({0, 90, 0});
    Transform& bike = Make("Bike", &lane);
    bike.SetLocalEulerAngles({0, 90, 0}); // faces -z in the world
    bike.SetLocalScale({3, 3, 3});        // scale does not stretch a translation

    // Lane and Bike each turn 90 degrees, 180 together, so Bike's own forward is -z in the world.
    // Two units give (0, 0, -2); if the scale of 3 counted, it would be -6.
    bike.Translate({0, 0, 2}, Space::Self);
    EXPECT_TRUE(Near(bike.position(), {0, 0, -2}));
    // The world step has to be converted to Lane's axes before it is added to the local position.
    // World x is Lane's own z, so the local position goes from (2, 0, 0) to (2, 0, 1).
    bike.Translate({1, 0, 0}, Space::World);
    EXPECT_TRUE(Near(bike.position(), {1, 0, -2}));
    bike.Translate({0, 1, 0}); // own axes by default
    EXPECT_TRUE(Near(bike.position(), {1, 1, -2}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    struct Case {
        glm::vec3 from, target;
        glm::vec3 forward;
    };
    // In the third row the offset is (0, 3, 4) with length 5, hence the forward (0, 0.6, 0.8). In
    // the vertical rows forward is parallel to world up, so the sideways axis cannot come from
    // their cross product, which is zero.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, -4}, {0, 0, -1}},
        {{1, 1, 1}, {1, 4, 5}, {0, 0.6f, 0.8f}},
        {{0, 0, 0}, {0, 7, 0}, {0, 1, 0}},  // straight up: up cannot lean to world up
        {{0, 5, 0}, {0, 0, 0}, {0, -1, 0}}, // straight down
    };
    Transform& camera = Make("Camera");
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "target (" << test.target.x << ", " << test.target.y << ", " << test.target.z << ")");
        camera.SetPosition(test.from);
        camera.LookAt(test.target);
        EXPECT_TRUE(Near(camera.forward(), test.forward));
        EXPECT_NEAR(glm::dot(camera.up(), camera.forward()), 0.0f, 1e-5f);
        // Looking straight up or down, the camera's up lies level and its y is 0, so a small
        // negative rounding error must be allowed.
        EXPECT_GE(camera.up().y, -1e-5f); // never upside down
        EXPECT_NEAR(glm::length(camera.rotation()), 1.0f, 1e-5f);
    }

    // Looking at its own position keeps the rotation.
    camera.SetEulerAngles({0, 30, 0});
    camera.LookAt(camera.position());
    EXPECT_TRUE(SameRotation(camera.rotation(), Transform::EulerToQuat({0, 30, 0})));

    // Under a turned parent, the world forward still points at the target.
    Transform& rig = Make("Rig");
    rig.SetEulerAngles({0, 90, 20});
    camera.SetParent(&rig);
    // Reparenting changes which local values give this world position, so it is set again, in
    // world space, to start the look from the origin.
    camera.SetPosition({0, 0, 0});
    camera.LookAt(glm::vec3(0, 0, 3));
    EXPECT_TRUE(Near(camera.forward(), {0, 0, 1}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& lane = Make("Lane");
    lane.SetPosition({5, 0, 0});
    lane.SetEulerAngles({0, 90, 0});
    lane.SetLocalScale({2, 2, 2});

    Transform& kept = Make("Kept");
    kept.SetPosition({1, 1, 1});
    kept.SetEulerAngles({0, 45, 0});
    kept.SetParent(&lane, true);
    EXPECT_EQ(kept.parent(), &lane);
    EXPECT_TRUE(Near(kept.position(), {1, 1, 1}));
    EXPECT_TRUE(SameRotation(kept.rotation(), Transform::EulerToQuat({0, 45, 0})));
    EXPECT_TRUE(Near(kept.lossyScale(), {1, 1, 1}));
    // To stay at world scale 1 under a parent scaled by 2, the local scale has to become 0.5. Back
    // at the root further down it must return to 1.
    EXPECT_TRUE(Near(kept.localScale(), {0.5f, 0.5f, 0.5f}));

    Transform& local = Make("Local");
    local.SetPosition({1, 1, 1});
    local.SetParent(&lane, false);
    EXPECT_TRUE(Near(local.localPosition(), {1, 1, 1}));
    // The untouched local (1, 1, 1) is doubled to (2, 2, 2), turned to (2, 2, -2) and moved by
    // Lane's (5, 0, 0).
    EXPECT_TRUE(Near(local.position(), {5 + 2, 2, -2}));

    // Back to the root, keeping the world pose.
    kept.SetParent(nullptr);
    EXPECT_EQ(kept.parent(), nullptr);
    EXPECT_TRUE(Near(kept.position(), {1, 1, 1}));
    EXPECT_TRUE(Near(kept.localScale(), {1, 1, 1}));
    // Kept was attached first and has left again, so Local must now be the only child, at index 0.
    EXPECT_EQ(lane.childCount(), 1);
    EXPECT_EQ(lane.GetChild(0), &local);
    EXPECT_TRUE(local.IsChildOf(lane));
    EXPECT_FALSE(kept.IsChildOf(lane));
    EXPECT_EQ(lane.Find("Local"), &local);
    EXPECT_EQ(&local.root(), &lane);
}

// The world pose worked out from scratch through the local values, the way a reader would without the kept one.
glm::mat4 ChainMatrix(const Transform& t) {
    // Read from right to left: scale, then rotate, then move. The parent's matrix goes on the left
    // because it acts on the result. Only local values and parent links are read, so a stale kept
    // pose cannot leak into the expected one.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? ChainMatrix(*t.parent()) * local : local;
}

// Built from rotations alone, not read out of ChainMatrix: an uneven scale above a turned child
// skews the matrix axes, and they no longer describe a pure rotation.
glm::quat ChainRotation(const Transform& t) {
    return t.parent() ? ChainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Every kind of change, made to the top, the middle or the bottom of a chain whose poses were all read just
// before: the kept poses below it follow, their versions move on, and those above and beside it stay as they were.
TEST_F(TransformTest, KeptWorldPosesFollowEveryChangeAboveAndNothingElse) {
    // One way to alter a transform. The second argument is used only by the reparenting entries,
    // as the new parent.
    struct Change {
        const char* name;
        void (*apply)(Transform& target, Transform& elsewhere);
    };
    const Change changes[] = {
        {"SetLocalPosition",
         [](Transform& t, Transform&) {
             t.SetLocalPosition({1, -2, 3});
         }},
        {"SetLocalRotation",
         [](Transform& t, Transform&) {
             t.SetLocalEulerAngles({10, 20, 30});
         }},
        {"SetLocalScale",
         [](Transform& t, Transform&) {
             t.SetLocalScale({1, 2, 0.5f});
         }},
        {"SetPosition",
         [](Transform& t, Transform&) {
             t.SetPosition({4, 5, 6});
         }},
        {"SetRotation",
         [](Transform& t, Transform&) {
             t.SetEulerAngles({0, -70, 5});
         }},
        {"Translate",
         [](Transform& t, Transform&) {
             t.Translate({0, 0, 2});
         }},
        {"RotateSelf",
         [](Transform& t, Transform&) {
             t.Rotate({0, 15, 0}, Space::Self);
         }},
        {"RotateWorld",
         [](Transform& t, Transform&) {
             t.Rotate({0, 15, 0}, Space::World);
         }},
        {"LookAt", [](Transform& t, Transform&) { t.LookAt(glm::vec3(9, 1, -4)); }},
        {"SetParentKeepingTheWorldPose", [](Transform& t, Transform& other) { t.SetParent(&other, true); }},
        {"SetParentKeepingTheLocalValues", [](Transform& t, Transform& other) { t.SetParent(&other, false); }},
    };
    for (const Change& change : changes) {
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE(std::string(change.name) + " at level " + std::to_string(level));
            // Each of the 11 changes at each of the 3 levels gets its own world, so no case starts
            // from poses altered by an earlier one.
            World w(1);
            auto make = [&](const char* name, Transform* parent, glm::vec3 at, glm::vec3 euler, glm::vec3 scale) {
                Transform& t = w.CreateObject(name, parent)->transform();
                t.SetLocalPosition(at);
                t.SetLocalEulerAngles(euler);
                t.SetLocalScale(scale);
                return &t;
            };
            Transform* chain[3];
            chain[0] = make("Chunk", nullptr, {0, 0, 50}, {0, 30, 0}, {2, 2, 2});
            chain[1] = make("Car", chain[0], {11, 0, 3}, {0, 180, 0}, {1, 1, 1});
            chain[2] = make("Model", chain[1], {0, 0.8f, 0}, {5, 0, 0}, {1, 1.5f, 1});
            // Cabin shares the parent Car with Model, so a change to Model must leave it alone
            // while a change to Car or Chunk must reach it. OtherChunk is a separate root that no
            // change may touch, even when it gains a child.
            Transform* beside = make("Cabin", chain[1], {0, 1.5f, -1}, {0, 0, 0}, {1, 1, 1});
            Transform* other = make("OtherChunk", nullptr, {-3, 1, 0}, {0, 0, 40}, {1, 3, 1});
            std::vector<Transform*> all{chain[0], chain[1], chain[2], beside, other};
            std::vector<uint32_t> versions;
            for (Transform* t : all) {
                // The results are thrown away on purpose. Asking for the position and for a point
                // in local space makes each pose and its inverse be worked out before the change;
                // a pose never read before could not turn out stale afterwards.
                t->InverseTransformPoint(t->position());
                versions.push_back(t->poseVersion());
            }

            change.apply(*chain[level], *other);

            for (size_t i = 0; i < all.size(); ++i) {
                const Transform& t = *all[i];
                SCOPED_TRACE(t.gameObject().name());
                // Worked out after the change, so it already includes the new local values and,
                // for the reparenting entries, the new parent.
                glm::mat4 expected = ChainMatrix(t);
                // The first three columns are the scaled and turned axes, the fourth is the
                // position. Comparing them separately shows which part is stale.
                for (int column = 0; column < 4; ++column) {
                    EXPECT_TRUE(Near(glm::vec3(t.localToWorldMatrix()[column]), glm::vec3(expected[column])));
                }
                EXPECT_TRUE(Near(t.position(), glm::vec3(expected[3])));
                EXPECT_TRUE(Near(t.TransformPoint({1, 2, 3}), glm::vec3(expected * glm::vec4(1, 2, 3, 1))));
                EXPECT_TRUE(Near(t.InverseTransformPoint(glm::vec3(expected * glm::vec4(1, 2, 3, 1))), {1, 2, 3}));
                EXPECT_TRUE(SameRotation(t.rotation(), ChainRotation(t)));
                bool below = t.IsChildOf(*chain[level]);
                // Compares in both directions: a version that stands still below the change fails,
                // and so does one that moves elsewhere. With Car changed, Model and Cabin must
                // move on while Chunk and OtherChunk keep their numbers.
                EXPECT_EQ(t.poseVersion() != versions[i], below);
            }
        }
    }
}

} // namespace
} // namespace lr

namespace lr {
namespace {

TEST(TransformZeroScaleTest, AChildOfAZeroScaledParentGetsFinitePoses) {
    World world;
    GameObject* parent = world.CreateObject("Sphere");
    parent->transform().SetLocalScale(glm::vec3(0.0f));
    GameObject* child = world.CreateObject("Visual", &parent->transform());
    // Placing the child in the world means undoing the parent's scale, which is a division by zero
    // here. No local position can give (1, 2, 3), so only finite values are asked for, neither
    // infinity nor NaN.
    child->transform().SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    glm::vec3 local = child->transform().localPosition();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_TRUE(std::isfinite(local[axis]));
    GameObject* other = world.CreateObject("Other");
    // Keeping a world scale of 1 below a scale of 0 would need 1 / 0 on each axis, the same
    // problem reached through SetParent.
    other->transform().SetParent(&parent->transform(), true);
    glm::vec3 scale = other->transform().localScale();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_TRUE(std::isfinite(scale[axis]));
}

} // namespace
} // namespace lr
