/*
 * Checks tweens that carry a transform's scale, position or rotation to a target over game time
 * and then call a completion handler. A test starts a tween through the fixture's system, sets its
 * ease and completion on the returned handle, and steps the world; the expected values rest on 60
 * frames to a game second. The Hud behaviour owns the completions, except where the loss of the
 * owner is itself under test. Other tests cover frozen time, killed tweens, destroyed targets, bad
 * durations and handlers that throw.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace lr {
namespace {

constexpr float kNear = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kNear) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// 1 for the same rotation, whichever sign the quaternions carry.
float Sameness(glm::quat a, glm::quat b) {
    // The dot product is the cosine of half the angle between the two rotations, so a result above
    // 0.99999 means they are within about half a degree.
    return std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
}

class TweenSystemTest : public ::testing::Test {
protected:
    TweenSystemTest() {
        world.log().AddSink(log);
        // The system and the Hud come from member initialisers, so both exist before this first
        // frame runs. Tweens that a test starts right away therefore start in frame 0, and a tween
        // of 0.5 seconds ends in frame 30.
        world.RunFrames(1); // now in frame 0
    }

    int64_t frame() const { return world.clock().frame(); }

    World world{1};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    TweenSystem& tweens = world.Register<TweenSystem>();
    Behaviour* hud = world.CreateObject("Hud")->AddComponent<Behaviour>(); // owns the completions
};

TEST_F(TweenSystemTest, CompletionFiresOnceAtTheEndInGameTimeAndEasesOutQuadByDefault) {
    Transform& heart = world.CreateObject("Heart")->transform();
    std::vector<int64_t> completions;
    std::vector<int64_t> chainedCompletions;
    tweens.ScaleTo(heart, 0.0f, 0.5f).OnComplete(*hud, [&](Behaviour&) {
        completions.push_back(frame());
        // Started from a completion: it runs from this frame on, like any other.
        tweens.ScaleTo(heart, 2.0f, 0.1f).OnComplete(*hud, [&](Behaviour&) { chainedCompletions.push_back(frame()); });
    });

    world.RunFrames(15); // half the time: out-quad has covered three quarters of the way
    EXPECT_NEAR(heart.localScale().x, 0.25f, kNear);
    world.RunFrames(14); // frame 29
    EXPECT_TRUE(completions.empty());
    // One frame before the end, out-quad still leaves (1 / 30) squared of the way, about 0.001, so
    // the scale is small but not yet zero.
    EXPECT_GT(heart.localScale().x, 0.0f);
    world.RunFrames(1); // frame 30: 0.5 game seconds since the start in frame 0
    EXPECT_EQ(completions, std::vector<int64_t>{30});
    EXPECT_EQ(heart.localScale(), glm::vec3(0.0f)); // the chained tween has not moved yet

    world.RunFrames(30);
    EXPECT_EQ(completions, std::vector<int64_t>{30});
    // The chained tween starts in frame 30 and lasts 0.1 seconds, which is 6 frames: 30 + 6 = 36.
    EXPECT_EQ(chainedCompletions, std::vector<int64_t>{36});
    EXPECT_EQ(heart.localScale(), glm::vec3(2.0f));
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSystemTest, ATweenWithNoLengthWaitsForTimeToRun) {
    world.clock().SetTimeScale(0.0f);
    Transform& shield = world.CreateObject("Shield")->transform();
    int completed = 0;
    tweens.ScaleTo(shield, 0.0f, 0.0f).OnComplete(*hud, [&](Behaviour&) { ++completed; });
    world.RunFrames(60);
    // Even a tween of zero length does nothing while game time stands still: neither the value nor
    // the completion may come early.
    EXPECT_EQ(shield.localScale(), glm::vec3(1.0f));
    EXPECT_EQ(completed, 0);

    world.clock().SetTimeScale(1.0f);
    world.RunFrames(1);
    EXPECT_EQ(shield.localScale(), glm::vec3(0.0f));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSystemTest, TimeScaleZeroFreezesATween) {
    Transform& heart = world.CreateObject("Heart")->transform();
    int completed = 0;
    Tween tween =
        tweens.ScaleTo(heart, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete(*hud, [&](Behaviour&) { ++completed; });
    world.RunFrames(30);
    EXPECT_NEAR(heart.localScale().x, 0.5f, kNear);

    world.clock().SetTimeScale(0.0f);
    world.RunFrames(120);
    EXPECT_NEAR(heart.localScale().x, 0.5f, kNear);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tween.isActive());

    world.clock().SetTimeScale(1.0f);
    world.RunFrames(29);
    EXPECT_EQ(completed, 0);
    world.RunFrames(1);
    EXPECT_EQ(completed, 1);
    // Frames are counted even while time is frozen: 30 before, 120 during and 30 after make 180,
    // though only one game second has passed.
    EXPECT_EQ(frame(), 180);
    EXPECT_FALSE(tween.isActive());
}

TEST_F(TweenSystemTest, EachKindMovesItsOwnValueToItsTarget) {
    struct Case {
        std::string name;
        std::function<Tween(TweenSystem&, Transform&)> start;
        std::function<glm::vec3(const Transform&)> read;
        glm::vec3 atThreeTenths;
        glm::vec3 atEnd;
    };
    // The object sits at the origin of a parent placed at (10, 0, 0), so local and world values differ.
    const std::vector<Case> cases = {
        {"scale",
         [](TweenSystem& t, Transform& o) { return t.ScaleTo(o, glm::vec3(3, 1, 2), 1.0f); },
         [](const Transform& o) { return o.localScale(); },
         {1.6f, 1.0f, 1.3f},
         {3, 1, 2}},
        {"move in world space",
         [](TweenSystem& t, Transform& o) {
             // The target is in world space. Written to the local position instead, it would put
             // the object at x = 20 because of the parent's offset.
             return t.MoveTo(o, {10, 0, 4}, 1.0f);
         },
         [](const Transform& o) { return o.position(); },
         {10, 0, 1.2f},
         {10, 0, 4}},
        {"local move",
         [](TweenSystem& t, Transform& o) {
             return t.LocalMoveTo(o, {0, 0, 4}, 1.0f);
         },
         [](const Transform& o) { return o.localPosition(); },
         {0, 0, 1.2f},
         {0, 0, 4}},
        {"local move with snapping",
         [](TweenSystem& t, Transform& o) {
             return t.LocalMoveTo(o, {0, 0, 3}, 1.0f, true);
         },
         [](const Transform& o) { return o.localPosition(); },
         {0, 0, 1},
         {0, 0, 3}}, // 0.9 snaps to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = world.CreateObject("Parent");
        parent->transform().SetPosition({10, 0, 0});
        Transform& object = world.CreateObject("Object", &parent->transform())->transform();
        // With linear easing the fraction covered equals the fraction of time: 18 of 60 frames is
        // 0.3, so a scale going from 1 to 3 reads 1 + 2 * 0.3 = 1.6. The default ease would
        // already be at 0.51.
        c.start(tweens, object).SetEase(Ease::Linear);
        world.RunFrames(18);
        ExpectNear(c.read(object), c.atThreeTenths);
        world.RunFrames(42);
        // The end is compared exactly, so a tween has to finish on its target and not merely
        // within rounding of it.
        EXPECT_EQ(c.read(object), c.atEnd);
        world.Destroy(parent);
        world.RunFrames(1);
    }
}

TEST_F(TweenSystemTest, APathTweenPassesThroughItsPointsFacingTheLookAtPoint) {
    GameObject* rig = world.CreateObject("CameraRig");
    rig->transform().SetPosition({10, 0, 0});
    Transform& camera = world.CreateObject("Camera", &rig->transform())->transform();
    // This point is in world space while the path points are local to the rig, which stands at x =
    // 10; mixing the two up would turn the camera the wrong way.
    const glm::vec3 lookAt(0, 5, 20);
    // Segments of 3, 4 and 3 units in full 3D; the first point repeats the start, as the win swing passes it.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {0, 0, 3}, {4, 0, 3}, {4, 3, 3}};
    int completed = 0;
    tweens.LocalPath(camera, points, 1.0f, 10)
        .SetEase(Ease::Linear)
        .SetLookAt(lookAt)
        .OnComplete(*hud, [&](Behaviour&) { ++completed; });

    // The path is 10 units long and takes 60 frames, so each unit takes 6: frame 9 is at 1.5
    // units, and the corners at 3 and 7 units fall on frames 18 and 42.
    const std::vector<std::pair<int, glm::vec3>> expected = {
        {9, {0, 0, 1.5f}}, {18, {0, 0, 3}}, {42, {4, 0, 3}}, {51, {4, 1.5f, 3}}, {60, {4, 3, 3}}};
    int stepped = 0;
    for (const auto& [atFrame, position] : expected) {
        // Stepping one frame at a time checks the facing on all 60 frames, while the position is
        // checked only at the five listed ones.
        while (stepped < atFrame) {
            world.RunFrames(1);
            ++stepped;
            glm::vec3 towardLookAt = glm::normalize(lookAt - camera.position());
            ASSERT_GT(glm::dot(camera.forward(), towardLookAt), 0.9999f) << "frame " << stepped;
        }
        SCOPED_TRACE("frame " + std::to_string(atFrame));
        ExpectNear(camera.localPosition(), position);
    }
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSystemTest, RotationTakesTheShortestWay) {
    struct Case {
        std::string name;
        glm::quat from;
        glm::quat to;
        // Both ways round end at the same rotation, so only the middle shows which one was taken.
        glm::quat halfway;
    };
    // Turns about the y axis. Negating the resulting quaternion, as one case does, keeps the
    // rotation but makes a plain interpolation go the long way round.
    auto yaw = [](float degrees) { return Transform::EulerToQuat({0, degrees, 0}); };
    const std::vector<Case> cases = {
        {"a quarter turn back rather than three forward", yaw(0), yaw(270), yaw(-45)},
        {"a target of opposite sign", yaw(0), -yaw(90), yaw(45)},
        {"across 180 degrees", yaw(170), yaw(-170), yaw(180)},
        {"about several axes", Transform::EulerToQuat({0, 0, 0}), Transform::EulerToQuat({40, 60, 0}),
         glm::slerp(glm::quat(1, 0, 0, 0), Transform::EulerToQuat({40, 60, 0}), 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& object = world.CreateObject("Camera")->transform();
        object.SetRotation(c.from);
        tweens.RotateTo(object, c.to, 1.0f).SetEase(Ease::Linear);
        world.RunFrames(30);
        EXPECT_GT(Sameness(object.rotation(), c.halfway), 0.99999f);
        world.RunFrames(30);
        EXPECT_GT(Sameness(object.rotation(), c.to), 0.99999f);
        world.Destroy(&object.gameObject());
    }

    Transform& camera = world.CreateObject("Camera")->transform();
    tweens.RotateToEuler(camera, {11, 127, 0.5f}, 1.0f);
    world.RunFrames(60);
    // Only the end is checked here, so the default ease does not matter.
    ExpectNear(camera.eulerAngles(), {11, 127, 0.5f}, 1e-3f);
}

TEST_F(TweenSystemTest, ADestroyedTargetEndsItsTweensSilently) {
    GameObject* shield = world.CreateObject("Shield");
    Transform& heart = world.CreateObject("Heart")->transform();
    int shieldCompletions = 0;
    int heartCompletions = 0;
    Tween scale =
        tweens.ScaleTo(shield->transform(), 0.0f, 0.4f).OnComplete(*hud, [&](Behaviour&) { ++shieldCompletions; });
    Tween path = tweens.LocalPath(shield->transform(), {{0, 0, 5}}, 0.4f)
                     .SetLookAt({0, 0, 10})
                     .OnComplete(*hud, [&](Behaviour&) { ++shieldCompletions; });
    // A control on another object with the same length: it must complete after 24 frames, although
    // the shield's tweens end early when the shield is destroyed in between.
    tweens.ScaleTo(heart, 0.0f, 0.4f).OnComplete(*hud, [&](Behaviour&) { ++heartCompletions; });

    world.RunFrames(10);
    world.Destroy(shield);
    world.RunFrames(60);

    // The Hud is still alive, so it is the loss of the target, not of the owner, that keeps these
    // handlers from running.
    EXPECT_EQ(shieldCompletions, 0);
    EXPECT_FALSE(scale.isActive());
    EXPECT_FALSE(path.isActive());
    EXPECT_EQ(heartCompletions, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
    // A handle outliving its tween is harmless.
    scale.OnComplete(*hud, [&](Behaviour&) { ++shieldCompletions; }).SetEase(Ease::Linear).Kill();
    // Adding a completion to an ended tween must neither run it at once nor keep it for later.
    EXPECT_EQ(shieldCompletions, 0);
}

TEST_F(TweenSystemTest, ACompletionWhoseOwnerIsGoneDoesNotRun) {
    Transform& heart = world.CreateObject("Heart")->transform();
    GameObject* popup = world.CreateObject("Popup");
    int completed = 0;
    // The popup owns only the completion, not the tween's target, so destroying it drops the
    // handler and leaves the scaling alone.
    tweens.ScaleTo(heart, 0.0f, 0.2f).OnComplete(*popup->AddComponent<Behaviour>(), [&](Behaviour&) { ++completed; });
    world.Destroy(popup);
    world.RunFrames(30);
    EXPECT_EQ(heart.localScale(), glm::vec3(0.0f)); // the tween itself runs on
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenSystemTest, AKilledTweenStopsWhereItIsWithoutItsCompletion) {
    Transform& heart = world.CreateObject("Heart")->transform();
    int completed = 0;
    Tween tween =
        tweens.ScaleTo(heart, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete(*hud, [&](Behaviour&) { ++completed; });
    world.RunFrames(30);
    tween.Kill();
    // This runs well past frame 60, where the tween would have ended, so a kill that merely paused
    // it or finished it late would show.
    world.RunFrames(60);
    EXPECT_NEAR(heart.localScale().x, 0.5f, kNear);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tween.isActive());
}

TEST_F(TweenSystemTest, ANonPositiveDurationIsLoggedAndJumpsToTheEnd) {
    // NaN belongs here because it is not greater than zero, yet a test for seconds <= 0 would miss
    // it.
    for (float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE("duration " + std::to_string(seconds));
        // Every round names its object Shield, so without clearing, lines from earlier rounds
        // would be counted again.
        log->Clear();
        Transform& shield = world.CreateObject("Shield")->transform();
        int completed = 0;
        tweens.LocalMoveTo(shield, {1, 2, 3}, seconds).OnComplete(*hud, [&](Behaviour&) { ++completed; });
        EXPECT_EQ(log->Count("Shield"), 1);
        EXPECT_TRUE(log->Contains("not positive"));

        world.RunFrames(1);
        EXPECT_EQ(shield.localPosition(), glm::vec3(1, 2, 3));
        EXPECT_EQ(completed, 1);
        world.RunFrames(5);
        EXPECT_EQ(completed, 1);
        world.Destroy(&shield.gameObject());
    }
}

TEST_F(TweenSystemTest, AThrowingCompletionIsLoggedAndTheOthersStillRun) {
    Transform& heart = world.CreateObject("Heart")->transform();
    int completed = 0;
    tweens.ScaleTo(heart, 0.0f, 0.1f).OnComplete(*hud, [](Behaviour&) { throw std::runtime_error("no heart there"); });
    // This tween has the same target and length as the throwing one, so both end in the same
    // frame. Its completion shows that the exception stops neither the other handlers nor the
    // frame.
    tweens.ScaleTo(heart, 0.0f, 0.1f).OnComplete(*hud, [&](Behaviour&) { ++completed; });
    EXPECT_NO_THROW(world.RunFrames(10));
    EXPECT_TRUE(log->Contains("Error in tween completion handler of Hud: no heart there"));
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace lr
