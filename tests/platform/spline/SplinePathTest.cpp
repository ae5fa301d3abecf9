/*
 * Checks a path that turns a fraction from 0 to 1 into a world-space position, direction, up
 * vector and rotation, and turns points and distances back into fractions. The fixture adds a
 * capturing sink to the world's log, so a test can check both the poses and what was logged.
 * Straight paths along local z give values that can be worked out by hand, while a hilly path with
 * uneven spacing shows even speed and smooth tangents. The remaining tests change the transform
 * chain under a path or feed it unusable points.
 */
#include "platform/spline/SplinePath.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace lr {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares axis by axis, so a failure shows which one is off. A NaN component fails too, because
// its difference from the expected value is never within the tolerance.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A road-like piece with hills and uneven spacing between its points.
const std::vector<glm::vec3> kCurvy = {{0, 0, 0}, {10, 5, 30}, {-8, 0, 45}, {3, -4, 90}, {0, 0, 100}, {20, 10, 150}};

class SplinePathTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the sink already exists here although it is
    // declared after the world.
    SplinePathTest() { world.log().AddSink(log); }

    // Every call creates a new object, so paths made in one test do not share a transform. The
    // name matters where a test looks for it in the log.
    SplinePath* MakePath(std::vector<glm::vec3> points, const std::string& name = "Path") {
        return world.CreateObject(name)->AddComponent<SplinePath>(std::move(points));
    }

    World world{1};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
};

TEST_F(SplinePathTest, StraightPathMapsFractionsToDistancesAndFollowsItsObject) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 100}});
    EXPECT_FLOAT_EQ(path->CalculateLength(), 100.0f);
    SplinePose quarter = path->Evaluate(0.25);
    ExpectNear(quarter.position, {0, 0, 25});
    ExpectNear(quarter.direction, {0, 0, 1});
    ExpectNear(quarter.up, {0, 1, 0});
    ExpectNear(quarter.rotation * glm::vec3(1, 0, 0), {1, 0, 0});
    // Fractions outside 0 to 1 stop at the nearer end. NaN has to be caught separately, since
    // std::clamp would hand it straight back; it counts as the start.
    ExpectNear(path->Evaluate(-3.0).position, {0, 0, 0});
    ExpectNear(path->Evaluate(7.0).position, {0, 0, 100});
    ExpectNear(path->Evaluate(std::nan("")).position, {0, 0, 0});

    Transform& t = path->transform();
    t.SetPosition({5, 1, 10});
    t.SetEulerAngles({0, 90, 0}); // local forward becomes world +x
    t.SetLocalScale(glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(path->CalculateLength(), 200.0f);
    SplinePose turned = path->Evaluate(0.5);
    // Half the local length is 50, doubled by the scale to 100 and turned onto +x: 5 + 100 = 105,
    // with y and z as the object has them.
    ExpectNear(turned.position, {105, 1, 10});
    ExpectNear(turned.direction, {1, 0, 0});
    ExpectNear(turned.right(), {0, 0, -1});
    // Distances are measured on the scaled world length of 200: 50 / 200 = 0.25, 0.75 * 200 = 150,
    // and 0.5 + 40 / 200 = 0.7.
    EXPECT_NEAR(path->PercentAtDistance(50.0), 0.25, 1e-6);
    EXPECT_NEAR(path->DistanceAtPercent(0.75), 150.0, 1e-3);
    EXPECT_NEAR(path->Travel(0.5, 40.0), 0.7, 1e-6);
    EXPECT_NEAR(path->Travel(0.5, -40.0), 0.3, 1e-6);
    // Travel stops at the ends; unclamped, this would be 0.9 + 1000 / 200 = 5.9.
    EXPECT_DOUBLE_EQ(path->Travel(0.9, 1000.0), 1.0);
    EXPECT_DOUBLE_EQ(path->Travel(0.1, -1000.0), 0.0);

    t.SetLocalScale({1, 1, 3}); // uneven: the path runs along local z, so it is three times as long
    EXPECT_NEAR(path->CalculateLength(), 300.0f, 1e-2f);
    ExpectNear(path->EvaluatePosition(1.0), {305, 1, 10});
}

// The path keeps what it read of its transform chain between evaluations; every kind of change along the chain
// must reach it, and a copy of the path must read its own chain.
TEST_F(SplinePathTest, FollowsEveryChangeAlongItsChainOfParents) {
    GameObject* road = world.CreateObject("Road");
    GameObject* chunk = world.CreateObject("Chunk");
    GameObject* other = world.CreateObject("Other");
    chunk->transform().SetParent(&road->transform());
    SplinePath* path =
        world.CreateObject("Path")->AddComponent<SplinePath>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 100}});
    path->transform().SetParent(&chunk->transform());
    other->transform().SetPosition({-40, 0, 0});
    other->transform().SetEulerAngles({0, -90, 0});

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes pile up on the same objects, so their order matters: once the path hangs under
    // Other, a change to Road or Chunk no longer reaches it.
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"the root moves",
         [&] {
             road->transform().SetPosition({0, 0, 500});
         }},
        {"the root turns",
         [&] {
             road->transform().SetEulerAngles({0, 30, 0});
         }},
        {"the middle moves",
         [&] {
             chunk->transform().SetLocalPosition({3, 1, 7});
         }},
        {"the root is scaled evenly", [&] { road->transform().SetLocalScale(glm::vec3(2.0f)); }},
        {"the middle is scaled unevenly",
         [&] {
             chunk->transform().SetLocalScale({1, 1, 3});
         }},
        {"the middle is scaled evenly again", [&] { chunk->transform().SetLocalScale(glm::vec3(0.5f)); }},
        {"the path moves to another parent", [&] { path->transform().SetParent(&other->transform(), false); }},
        {"the new parent turns",
         [&] {
             other->transform().SetEulerAngles({0, 45, 0});
         }},
        {"two changes in a row",
         [&] {
             // Nothing evaluates the path between these two calls, so the next read has to pick up
             // both at once.
             other->transform().SetPosition({1, 2, 3});
             other->transform().SetLocalScale(glm::vec3(4.0f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        path->Evaluate(0.5); // read before the change, as a car does every frame
        c.apply();
        const Transform& t = path->transform();
        // The expected values are taken from the transform after each change, so a new case needs
        // no numbers of its own.
        ExpectNear(path->EvaluatePosition(0.5), t.TransformPoint({0, 0, 50}), 1e-2f);
        SplinePose pose = path->Evaluate(0.25);
        ExpectNear(pose.position, t.TransformPoint({0, 0, 25}), 1e-2f);
        // One unit further along local z, carried into world space, gives the direction whatever
        // the rotation and scale are.
        ExpectNear(pose.direction, glm::normalize(t.TransformPoint({0, 0, 26}) - t.TransformPoint({0, 0, 25})), 1e-4f);
        // The world length of one local unit along z is the scale that the whole chain gives the
        // path, and the path is 100 such units long.
        EXPECT_NEAR(path->CalculateLength(), 100.0f * glm::length(t.TransformPoint({0, 0, 1}) - t.position()), 1e-2f);
    }

    // A copy placed elsewhere reads its own chain, not the one its original last read.
    GameObject* copy = world.Instantiate(path->gameObject(), &road->transform());
    auto* copied = copy->GetComponent<SplinePath>();
    ExpectNear(copied->EvaluatePosition(0.5), copy->transform().TransformPoint({0, 0, 50}), 1e-2f);
    // The original now hangs under Other and the copy under Road, which are placed differently. A
    // copy still using its original's chain would land on the same spot.
    EXPECT_GT(glm::length(copied->EvaluatePosition(0.5) - path->EvaluatePosition(0.5)), 1.0f);
}

TEST_F(SplinePathTest, CurvyPathIsEvenlyParameterisedAndPassesThroughItsPoints) {
    SplinePath* path = MakePath(kCurvy);
    float length = path->CalculateLength();
    // The straight line from the first point to the last is already sqrt(20*20 + 10*10 + 150*150),
    // about 151.7, so a curve through both cannot be shorter than 150.
    ASSERT_GT(length, 150.0f);

    constexpr int kSteps = 200;
    std::vector<glm::vec3> positions;
    for (int i = 0; i <= kSteps; ++i)
        positions.push_back(path->Evaluate(static_cast<double>(i) / kSteps).position);
    double chordSum = 0.0;
    for (int i = 1; i <= kSteps; ++i) {
        float chord = glm::length(positions[i] - positions[i - 1]);
        chordSum += chord;
        // Equal steps in the fraction must cover equal distances, within 1 %, even though the
        // control points lie between about 11 and 55 units apart.
        EXPECT_NEAR(chord, length / kSteps, 0.01f * length / kSteps) << "between fractions " << i - 1 << " and " << i;
    }
    // A chord is never longer than the curve it spans, so the sum can only fall short of the true
    // length, and with 200 chords only slightly.
    EXPECT_NEAR(chordSum, length, 0.002 * length);

    // Project gives a fraction and Evaluate turns it back into a position, so the round trip
    // returns a control point only if the curve passes through it.
    for (glm::vec3 point : kCurvy)
        ExpectNear(path->Evaluate(path->Project(point)).position, point, 1e-2f);

    for (int i = 0; i <= 20; ++i) {
        SplinePose pose = path->Evaluate(i / 20.0);
        EXPECT_NEAR(glm::length(pose.direction), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(pose.up), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(pose.direction, pose.up), 0.0f, 1e-4f);
        EXPECT_NEAR(pose.right().y, 0.0f, 1e-4f) << "the path does not roll about its direction";
        // The rotation must carry local forward and up onto the two vectors reported beside it, so
        // callers can use either form.
        ExpectNear(pose.rotation * glm::vec3(0, 0, 1), pose.direction, 1e-4f);
        ExpectNear(pose.rotation * glm::vec3(0, 1, 0), pose.up, 1e-4f);
        // The ends are left out because one of the two samples would be clamped there, and the
        // difference would no longer be centred on the fraction.
        if (i > 0 && i < 20) {
            // The tangent points along the curve.
            glm::vec3 ahead = path->EvaluatePosition(i / 20.0 + 1e-4) - path->EvaluatePosition(i / 20.0 - 1e-4);
            ExpectNear(glm::normalize(ahead), pose.direction, 1e-2f);
        }
    }
}

TEST_F(SplinePathTest, SetPointsRebuildsAndProjectFindsTheNearestFraction) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 100}});
    // The offset of (4, 2) is at right angles to the path, so only z counts: 37 / 100. Points
    // beyond an end project onto that end.
    EXPECT_NEAR(path->Project({4, 2, 37}), 0.37, 1e-4);
    EXPECT_DOUBLE_EQ(path->Project({0, 0, -50}), 0.0);
    EXPECT_DOUBLE_EQ(path->Project({0, 0, 500}), 1.0);

    path->SetPoints({{0, 0, 0}, {0, 0, 40}});
    EXPECT_FLOAT_EQ(path->CalculateLength(), 40.0f);
    // The same point now gives 0.925; a length or table kept from the old points would still give
    // 0.37.
    EXPECT_NEAR(path->Project({4, 2, 37}), 37.0 / 40.0, 1e-4);
    EXPECT_FALSE(log->Contains("Spline path"));
}

struct BadPoints {
    const char* name;
    std::vector<glm::vec3> points;
    glm::vec3 expected; // where evaluation lands, the object standing at (1, 2, 3)
};

TEST_F(SplinePathTest, FewerThanTwoUsablePointsGiveOneLogLineNoLengthAndNoNaN) {
    // Each of the last three rows leaves one usable point, so evaluation lands on it: (1, 2, 3) +
    // (0, 0, 5) = (1, 2, 8). With no points it lands on the object.
    const std::vector<BadPoints> cases = {
        {"NoPoints", {}, {1, 2, 3}},
        {"OnePoint", {{0, 0, 5}}, {1, 2, 8}},
        {"SamePointTwice", {{0, 0, 5}, {0, 0, 5}}, {1, 2, 8}},
        {"OneFiniteOneNaN", {{0, 0, 5}, {kNaN, 0, 0}}, {1, 2, 8}},
    };
    for (const BadPoints& bad : cases) {
        SCOPED_TRACE(bad.name);
        log->Clear();
        GameObject* object = world.CreateObject(bad.name);
        object->transform().SetPosition({1, 2, 3});
        SplinePath* path = object->AddComponent<SplinePath>(bad.points);
        EXPECT_EQ(log->Count(bad.name), 1);
        EXPECT_TRUE(log->Contains("needs at least two distinct control points"));
        EXPECT_FALSE(path->valid());
        EXPECT_EQ(path->CalculateLength(), 0.0f);
        EXPECT_EQ(path->Project({0, 0, 0}), 0.0);
        // There is no length to divide the distance by, so the fraction comes back unchanged
        // instead of turning infinite or NaN.
        EXPECT_EQ(path->Travel(0.5, 10.0), 0.5);
        for (double f : {0.0, 0.5, 1.0}) {
            SplinePose pose = path->Evaluate(f);
            ExpectNear(pose.position, bad.expected);
            ExpectNear(path->EvaluatePosition(f), bad.expected);
            EXPECT_TRUE(Finite(pose.direction) && Finite(pose.up));
            EXPECT_TRUE(std::isfinite(pose.rotation.w));
        }
    }

    // A bad point among good ones is dropped with a line of its own; the rest still make a path.
    log->Clear();
    SplinePath* mixed = MakePath({{0, 0, 0}, {kNaN, 0, 1}, {0, 0, 10}}, "Mixed");
    EXPECT_TRUE(log->Contains("Spline path Mixed: dropped 1 control point that is not finite"));
    EXPECT_FLOAT_EQ(mixed->CalculateLength(), 10.0f);

    // Points set on a template are reported once there, not again for each copy.
    log->Clear();
    GameObject* pathTemplate = world.CreateTemplate("ChunkTemplate");
    pathTemplate->AddComponent<SplinePath>()->SetPoints({{0, 0, 0}});
    world.Instantiate(*pathTemplate);
    // The count covers adding the empty component, setting its single point and making the copy,
    // so only one of these may log.
    EXPECT_EQ(log->Count("ChunkTemplate"), 1);
}

} // namespace
} // namespace lr
