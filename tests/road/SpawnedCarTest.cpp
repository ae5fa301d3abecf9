/*
 * Covers two behaviours of SpawnedCar: the turn at the end of an oncoming run, tested in generated
 * traffic, and the sideways shift of the model, tested on a single car built by hand.
 */
#include "road/SpawnedCar.h"

#include "platform/PlatformServices.h"
#include "support/RoadFixture.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(SpawnedCarTest, AnOncomingCarTurnsRoundWhenItReachesTheStartOfItsPath) {
    test::RoadFixture scene;
    const LevelSettings traffic = test::RoadFixture::Traffic(30, 30, 40.0f);
    std::vector<GameObject*> cars = scene.Cars(traffic);
    // The mode is set on the templates before the generator lays chunks from them. A car that
    // wrapped round would not rest at 0 or 1, where the checks below expect it.
    for (GameObject* car : cars) // cars that stay at the end they reach
        car->GetComponent<SplineFollower>()->wrapMode = SplineFollower::WrapMode::Default;
    ChunkGenerator* generator = scene.MakeGenerator({scene.Chunk(100.0f, traffic, cars)});
    scene.world.Advance(3.0); // long enough for every car to reach an end of its path
    int oncoming = 0;
    for (const Ref<SplinePath>& path : generator->chunkComputers) {
        for (SpawnedCar* spawned : test::RoadFixture::CarsOf(path)) {
            auto* follower = spawned->gameObject().GetComponent<SplineFollower>();
            const bool backward = follower->direction == SplineFollower::Direction::Backward;
            oncoming += backward;
            EXPECT_DOUBLE_EQ(follower->percent(), backward ? 0.0 : 1.0);
            EXPECT_EQ(follower->rotationOffset, backward ? glm::vec3(180, 180, 0) : glm::vec3(0.0f));
        }
    }
    // Without an oncoming car the loop would pass and prove nothing about the turn.
    EXPECT_GT(oncoming, 0);
}

TEST(SpawnedCarTest, SetHorizontalOffsetMovesTheModelToTheRootsXPlusTheOffset) {
    World world;
    RegisterPlatformServices(world);
    GameObject* root = world.CreateObject("Car");
    root->transform().SetPosition({4.0f, 1.0f, 9.0f});
    GameObject* model = world.CreateObject("Model", &root->transform());
    model->transform().SetPosition({1.0f, 2.0f, 3.0f});
    auto* car = root->AddComponent<SpawnedCar>();
    car->GameModel = model;

    // The root's x of 4 plus -2 gives 2. The model's former x of 1 is replaced, while its y and z
    // stay.
    car->SetHorizontalOffset(-2.0f);
    EXPECT_EQ(car->currentOffset, -2.0f);
    EXPECT_EQ(model->transform().position(), glm::vec3(2.0f, 2.0f, 3.0f));
}

} // namespace
} // namespace lr
