#include "platform/tween/TweenAnimation.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lr {
namespace {

using Kind = TweenAnimation::Kind;

// The camera's hit effect: a position shake, then a shorter rotation shake; 0.5 s in all.
TweenAnimation HitShake() {
    TweenAnimation shake;
    shake.steps = {{Kind::ShakePosition, {0.5f, 0.5f, 0.0f}, 0.3f, 8}, {Kind::ShakeRotation, {3, 3, 0}, 0.2f, 6}};
    return shake;
}

// Plays the effect from its frame step at a given frame, as a hit does during a frame.
class HitOnFrame : public Behaviour {
public:
    HitOnFrame(TweenAnimation* effect, int64_t atFrame) : _effect(effect), _atFrame(atFrame) {}

protected:
    void OnFrame() override {
        if (world().clock().frame() == _atFrame)
            _effect->Play();
    }

private:
    TweenAnimation* _effect;
    int64_t _atFrame;
};

class TweenAnimationTest : public ::testing::Test {
protected:
    TweenAnimationTest() {
        world.Register<TweenSystem>();
        world.log().AddSink(log);
        // As the scenes have it: the effect is set on a template, and the camera is a copy.
        GameObject* cameraTemplate = world.CreateTemplate("Main Camera");
        cameraTemplate->AddComponent<TweenAnimation>(HitShake());
        GameObject* camera = world.Instantiate(*cameraTemplate);
        shake = camera->GetComponent<TweenAnimation>();
        pose = &camera->transform();
        pose->SetLocalPosition(restPosition);
        pose->SetLocalEulerAngles(restEuler);
        restRotation = pose->localRotation();
        world.RunFrames(1);
    }

    void ExpectAtRest() const {
        EXPECT_EQ(pose->localPosition(), restPosition);
        EXPECT_GT(std::abs(glm::dot(pose->localRotation(), restRotation)), 0.999999f);
    }

    World world{1};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    TweenAnimation* shake = nullptr;
    Transform* pose = nullptr;
    const glm::vec3 restPosition{1, 2, 3};
    const glm::vec3 restEuler{10, 20, 0};
    glm::quat restRotation;
};

TEST_F(TweenAnimationTest, AShakeMovesTheObjectAndLeavesItAtItsPose) {
    shake->Play();
    float largestMove = 0.0f;
    float largestTurn = 0.0f;
    for (int frame = 1; frame < 30; ++frame) {
        world.RunFrames(1);
        glm::vec3 moved = pose->localPosition() - restPosition;
        EXPECT_LE(std::abs(moved.x), 0.5f + 1e-4f);
        EXPECT_EQ(moved.z, 0.0f); // no strength on z
        largestMove = std::max(largestMove, glm::length(moved));
        largestTurn =
            std::max(largestTurn, glm::degrees(glm::angle(pose->localRotation() * glm::inverse(restRotation))));
    }
    EXPECT_GT(largestMove, 0.2f);
    EXPECT_GT(largestTurn, 1.0f);
    EXPECT_TRUE(shake->isPlaying());

    world.RunFrames(1); // 0.5 s after the play
    EXPECT_FALSE(shake->isPlaying());
    ExpectAtRest();
    world.RunFrames(10);
    ExpectAtRest();
}

TEST_F(TweenAnimationTest, PlayRestartsFromTheStartAndTheTimeScaleHoldsIt) {
    shake->Play();
    world.CreateObject("Hit")->AddComponent<HitOnFrame>(shake, 10); // a second hit mid-shake, in frame 10
    world.RunFrames(9);
    ASSERT_NE(pose->localPosition(), restPosition);
    world.RunFrames(1);
    world.clock().SetTimeScale(0.0f);
    world.RunFrames(60);
    EXPECT_TRUE(shake->isPlaying());
    world.clock().SetTimeScale(1.0f);
    world.RunFrames(29);
    EXPECT_TRUE(shake->isPlaying());
    world.RunFrames(1); // 0.5 game seconds after the restart
    EXPECT_FALSE(shake->isPlaying());
    ExpectAtRest(); // the rest pose, not the shaken pose of the second play
}

TEST_F(TweenAnimationTest, AShakeKeepsWhatATweenDoesMeanwhile) {
    shake->Play();
    world.RunFrames(5);
    const glm::vec3 pulledBack(1, 2, -7);
    world.System<TweenSystem>().LocalMoveTo(*pose, pulledBack, 0.01f);
    world.RunFrames(40);
    EXPECT_FALSE(shake->isPlaying());
    EXPECT_EQ(pose->localPosition(), pulledBack);
}

TEST_F(TweenAnimationTest, DisablingMidShakeReturnsToThePoseAndPlayWhileDisabledIsLogged) {
    shake->Play();
    world.RunFrames(10);
    shake->SetEnabled(false);
    ExpectAtRest();
    EXPECT_FALSE(shake->isPlaying());

    shake->Play();
    EXPECT_TRUE(log->Contains("TweenAnimation on Main Camera: not played"));
    world.RunFrames(10);
    ExpectAtRest();
}

} // namespace
} // namespace lr
