/*
 * Drives SpawnedCarBody by hand in small worlds, sending contacts directly instead of letting
 * physics find them. A frame is run after each contact before the result is read.
 */
#include "road/SpawnedCarBody.h"

#include "platform/PlatformServices.h"
#include "platform/core/World.h"
#include "platform/physics/Contact.h"
#include "road/SpawnedCar.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// The body is held in a Ref because it is tested after its removal, when a plain pointer would
// dangle. The wall goes first, since the car ends the body.
TEST(SpawnedCarBodyTest, RemovesItselfOnTouchingACarOnly) {
    World world;
    RegisterPlatformServices(world);
    Ref<GameObject> body = world.CreateObject("Body");
    body->AddComponent<SpawnedCarBody>();
    GameObject* wall = world.CreateObject("Wall");
    GameObject* car = world.CreateObject("Car");
    car->AddComponent<SpawnedCar>();

    Contact withWall;
    withWall.otherObject = wall;
    world.SendContactEnter(*body, *wall, withWall);
    world.RunFrames(1);
    EXPECT_TRUE(body);

    Contact withCar;
    withCar.otherObject = car;
    world.SendContactEnter(*body, *car, withCar);
    world.RunFrames(1);
    EXPECT_FALSE(body);
    EXPECT_NE(world.FindObject("Car"), nullptr);
}

TEST(SpawnedCarBodyTest, SetHorizontalOffsetMovesTheModelFromItsOwnX) {
    World world;
    RegisterPlatformServices(world);
    GameObject* object = world.CreateObject("Body");
    object->transform().SetPosition({-3.0f, 0.0f, 0.0f});
    GameObject* model = world.CreateObject("Model");
    model->transform().SetPosition({5.0f, 1.0f, 7.0f});
    auto* body = object->AddComponent<SpawnedCarBody>();
    body->GameModel = model;

    // The body's x of -3 plus 11 gives 8; the model's old x of 5 plays no part.
    body->SetHorizontalOffset(11.0f);
    EXPECT_EQ(model->transform().position(), glm::vec3(8.0f, 1.0f, 7.0f));
}

} // namespace
} // namespace lr
