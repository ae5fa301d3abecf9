#include "platform/media/WheelSpin.h"

#include "platform/core/World.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace lr {
namespace {

// The angle the wheel has turned about its axle (x), in degrees, with the sign of a forward roll.
float Rolled(const Transform& wheel) {
    const glm::vec3 top = wheel.localRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::degrees(std::atan2(top.z, top.y));
}

// A wheel turns by the distance its vehicle covered along the vehicle's own forward axis, over its radius:
// forward when the vehicle drives forward, back when it reverses, whichever way the vehicle faces in the world.
// Sideways moves and a jump of more than a frame's worth (the vehicle set somewhere else) do not turn it.
TEST(WheelSpinTest, AWheelTurnsWithTheDistanceItsVehicleCoversAlongItsOwnForwardAxis) {
    struct Case {
        const char* name;
        float heading;      // of the vehicle, degrees about the up axis
        glm::vec3 perFrame; // its move each frame, in the world
        float degrees;      // the wheel's turn over three frames
    };
    const float radius = 0.5f;
    const float quarter = glm::degrees(0.25f / radius); // a quarter unit along the axis
    const Case cases[] = {
        {"forward", 0.0f, {0.0f, 0.0f, 0.25f}, 3 * quarter},
        {"reversing", 0.0f, {0.0f, 0.0f, -0.25f}, -3 * quarter},
        {"facing the other way", 180.0f, {0.0f, 0.0f, -0.25f}, 3 * quarter},
        {"sideways", 0.0f, {0.25f, 0.0f, 0.0f}, 0.0f},
        {"set down elsewhere", 0.0f, {0.0f, 0.0f, 25.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(1);
        GameObject* car = world.CreateObject("Car");
        car->transform().SetEulerAngles({0.0f, c.heading, 0.0f});
        GameObject* wheel = world.CreateObject("Wheel", &car->transform());
        wheel->transform().SetLocalPosition({1.0f, radius, 1.5f});
        wheel->AddComponent<WheelSpin>(radius);
        world.Frame(); // where it starts
        for (int i = 0; i < 3; ++i) {
            car->transform().SetPosition(car->transform().position() + c.perFrame);
            world.Frame();
        }
        EXPECT_NEAR(Rolled(wheel->transform()), c.degrees, 0.01f);
        EXPECT_EQ(wheel->transform().localPosition(), glm::vec3(1.0f, radius, 1.5f)) << "it turns in place";
    }
}

} // namespace
} // namespace lr
