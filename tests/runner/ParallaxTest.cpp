/*
 * Tests Parallax, which scrolls a layer together with a copy of it and jumps back once the layer
 * has gone more than its own width from its start. LayerScene builds one layer in a running level
 * and runs a frame, so that the copy exists when a test begins. The tests then check where the
 * copy lies, a whole scroll cycle, and the exact limit of the reset.
 */
#include "runner/Parallax.h"

#include "platform/framework/RoundScene.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

using Runner::Parallax;
using Runner::PossibleDirections;

constexpr int kFramesPerSecond = 60;

// A layer 10 wide on every axis, under a level speed of 5 with ParallaxSpeed 2: it moves 1 unit a second.
struct LayerScene : RoundScene {
    Parallax* layer = nullptr;

    // The speed works out as 5 * 2 / 10 = 1 unit a second, so distances in units equal times in
    // seconds.
    explicit LayerScene(PossibleDirections direction, glm::vec3 at = {2.0f, 3.0f, 4.0f}) {
        Build([&](LevelManager& level) {
            level.InitialSpeed = 5.0f;
            level.SpeedAcceleration = 0.0f;
            GameObject* object = world.CreateObject("Hills");
            object->transform().SetPosition(at);
            object->AddComponent<BoxCollider>(glm::vec3(10.0f));
            layer = object->AddComponent<Parallax>();
            layer->ParallaxSpeed = 2.0f;
            layer->ParallaxDirection = direction;
        });
        // This frame counts as the first of the run: a test that wants five seconds runs 299 more.
        world.Frame();
    }
    glm::vec3 position() const { return layer->transform().position(); }
    // Needs a copy to exist, as clone() is used without a check.
    glm::vec3 clonePosition() const { return layer->clone()->transform().position(); }
};

TEST(ParallaxTest, TheCopyLiesOneWidthFurtherAlongThePositiveAxisWhateverTheDirection) {
    struct Case {
        PossibleDirections direction;
        glm::vec3 offset;
    };
    const Case cases[] = {
        {PossibleDirections::Left, {10, 0, 0}},     {PossibleDirections::Right, {10, 0, 0}},
        {PossibleDirections::Up, {0, 10, 0}},       {PossibleDirections::Down, {0, 10, 0}},
        {PossibleDirections::Forwards, {0, 0, 10}}, {PossibleDirections::Backwards, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        LayerScene scene(c.direction);
        ASSERT_NE(scene.layer->clone(), nullptr);
        EXPECT_FLOAT_EQ(scene.layer->width(), 10.0f);
        // The tolerance of 0.05 is wider than one frame's step of about 0.017.
        EXPECT_NEAR(glm::distance(scene.clonePosition() - scene.position(), c.offset), 0.0f, 0.05f);
        scene.world.Frame();
        EXPECT_EQ(scene.world.FindAll<Parallax>().size(), 1u) << "only the original drives the pair";
        EXPECT_EQ(scene.layer->clone()->GetComponent<Parallax>(), nullptr);
        EXPECT_NE(scene.layer->clone()->GetComponent<BoxCollider>(), nullptr) << "the copy is the whole object";
    }
}

TEST(ParallaxTest, ALeftLayerMovesWithTheLevelAndJumpsBackAfterALittleOverOneWidth) {
    const glm::vec3 start(2.0f, 3.0f, 4.0f);
    LayerScene scene(PossibleDirections::Left, start);
    scene.world.RunFrames(5 * kFramesPerSecond - 1); // five seconds since the scene started
    EXPECT_NEAR(scene.position().x, start.x - 5.0f, 1e-3f) << "1 unit a second";
    // Layer and copy keep their distance while moving, so no gap opens between them.
    EXPECT_NEAR(scene.clonePosition().x - scene.position().x, 10.0f, 1e-3f);

    // The jump comes in the first frame that carries the layer strictly past one width: a little over 10 s.
    int frames = 5 * kFramesPerSecond;
    // A left layer's x falls from frame to frame, so the first rise marks the jump. The limit of
    // 20 seconds ends the loop if none comes.
    float before = scene.position().x;
    while (frames < 20 * kFramesPerSecond) {
        scene.world.Frame();
        ++frames;
        if (scene.position().x > before)
            break;
        before = scene.position().x;
    }
    // 600 steps of 1/60 add up to one width, which is not yet past it, so the jump is due in frame
    // 601. Rounding can push the sum over the width a frame earlier.
    EXPECT_GE(frames, 10 * kFramesPerSecond); // 10 s of steps, give or take the rounding of 600 small steps
    EXPECT_LE(frames, 10 * kFramesPerSecond + 1);
    EXPECT_LT(scene.position().x, start.x) << "it went a little past the width, then 10 units to the right";
    // After the jump back by 10, what remains is the overshoot, which is less than the step of one
    // frame.
    EXPECT_GT(scene.position().x, start.x - 1.0f / kFramesPerSecond);
    EXPECT_NEAR(scene.clonePosition().x - scene.position().x, 10.0f, 1e-3f);
}

TEST(ParallaxTest, APositionExactlyOneWidthAwayDoesNotReset) {
    struct Case {
        PossibleDirections direction;
        glm::vec3 at;
        glm::vec3 beyond;
    };
    const Case cases[] = {
        {PossibleDirections::Left, {-10, 0, 0}, {-10.5f, 0, 0}},
        {PossibleDirections::Right, {10, 0, 0}, {10.5f, 0, 0}},
        {PossibleDirections::Up, {0, 10, 0}, {0, 10.5f, 0}},
        {PossibleDirections::Down, {0, -10, 0}, {0, -10.5f, 0}},
        {PossibleDirections::Forwards, {0, 0, 10}, {0, 0, 10.5f}},
        {PossibleDirections::Backwards, {0, 0, -10}, {0, 0, -10.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // Starting at the origin makes each position in the table equal to the distance travelled.
        LayerScene scene(c.direction, glm::vec3(0.0f));
        // No frame runs between placing and asking, so the layer cannot move or jump before the
        // check. In the Left row -10 is still allowed and -10.5 is not.
        scene.layer->transform().SetPosition(c.at);
        EXPECT_FALSE(scene.layer->ShouldResetPosition());
        scene.layer->transform().SetPosition(c.beyond);
        EXPECT_TRUE(scene.layer->ShouldResetPosition());
    }
}

} // namespace
} // namespace lr::test
