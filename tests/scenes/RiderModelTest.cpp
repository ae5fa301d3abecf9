#include "scenes/RiderModel.h"

#include "platform/media/MeshRenderer.h"
#include "platform/media/WheelSpin.h"
#include "road/SpawnedCar.h"
#include "support/LevelFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <map>

namespace lr::test {
namespace {

// The degrees a wheel turned from one frame to the next, signed forward.
float Turned(glm::quat before, glm::quat after) {
    const glm::vec3 top = glm::inverse(before) * after * glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::degrees(std::atan2(top.z, top.y));
}

// The parts the rider's posture moves are parts of the model a player sees: the bike carries the wheels and the
// rider, the hips carry the upper body, which leans about them.
TEST(RiderModelTest, ThePostureMovesTheBikeTheHipsAndTheUpperBodyOfTheModel) {
    LevelFixture game;
    game.OpenLevel(1);
    LaneRunner& rider = game.rider();
    ASSERT_TRUE(rider.Bike && rider.Ass && rider.Frame);
    EXPECT_NE(rider.Ass->GetComponent<MeshRenderer>(), nullptr) << "the hips and legs";
    EXPECT_NE(rider.Frame->GetComponent<MeshRenderer>(), nullptr) << "the torso, arms and helmet";
    EXPECT_EQ(rider.Frame->transform().parent(), &rider.Ass->transform()) << "the body slides with the hips";
    EXPECT_TRUE(rider.Ass->transform().IsChildOf(rider.Bike->transform()));
    EXPECT_TRUE(rider.Ass->transform().IsChildOf(rider.characterObject->transform())) << "hidden on death";
    EXPECT_EQ(rider.Bike->GetComponentsInChildren<WheelSpin>().size(), 2u);
    EXPECT_GT(rider.Bike->GetComponentsInChildren<MeshRenderer>().size(), 3u);
}

// As the rider rides, its wheels roll with its speed, and so do the wheels of every car in the traffic, each by the
// distance it covered over the wheel's radius, every frame.
TEST(RiderModelTest, TheRidersWheelsAndTheTrafficsRollWithTheirSpeed) {
    LevelFixture game;
    game.OpenLevel(1);
    game.Start();
    game.Press(270.0f);
    game.world.Advance(1.0);

    std::map<WheelSpin*, glm::quat> before;
    for (WheelSpin* wheel : game.world.FindAll<WheelSpin>())
        before[wheel] = wheel->transform().localRotation();
    const glm::vec3 riderAt = game.rider().transform().position();
    game.world.Frame();
    const float riderStep = glm::distance(game.rider().transform().position(), riderAt);
    ASSERT_GT(riderStep, 0.1f);

    int cars = 0;
    for (auto& [wheel, rotation] : before) {
        SCOPED_TRACE(wheel->gameObject().name());
        const float degrees = Turned(rotation, wheel->transform().localRotation());
        const SpawnedCar* car = wheel->gameObject().GetComponentInParent<SpawnedCar>();
        if (wheel->transform().IsChildOf(game.rider().transform())) {
            EXPECT_NEAR(degrees, glm::degrees(riderStep / wheel->radius), 1.0f);
        } else if (car) {
            const float step = std::abs(car->gameObject().GetComponent<SplineFollower>()->followSpeed) / 60.0f;
            EXPECT_NEAR(degrees, glm::degrees(step / wheel->radius), 1.0f);
            ++cars;
        }
    }
    EXPECT_GT(cars, 4);
}

} // namespace
} // namespace lr::test
