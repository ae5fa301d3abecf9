/*
 * Checks which camera counts as the main one as cameras are added, tagged and hidden, and that the
 * camera's matrices stay usable with senseless settings.
 */
#include "platform/media/Camera.h"

#include "platform/core/World.h"
#include "platform/media/CameraState.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(CameraTest, MainIsTheTaggedCameraElseTheFirstShownOne) {
    World world(1);
    EXPECT_EQ(Camera::Main(world), nullptr);
    EXPECT_FALSE(DescribeMainCamera(world));

    // Created first and left untagged, so choosing the other camera below proves that the tag
    // outranks creation order.
    auto* first = world.CreateObject("Minimap")->AddComponent<Camera>();
    GameObject* mainObject = world.CreateObject("Main Camera");
    mainObject->SetTag("MainCamera");
    auto* main = mainObject->AddComponent<Camera>();
    main->fieldOfView = 75.0f;
    mainObject->transform().SetPosition({0, 6, -9});
    EXPECT_EQ(Camera::Main(world), main);
    auto state = DescribeMainCamera(world);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->position, glm::vec3(0, 6, -9));
    EXPECT_EQ(state->fieldOfView, 75.0f);

    // A tagged camera can be hidden by switching off its object or by disabling the component;
    // either way the choice falls back to the untagged one.
    mainObject->SetActive(false);
    EXPECT_EQ(Camera::Main(world), first);
    mainObject->SetActive(true);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), first);
}

TEST(CameraTest, ProjectionStaysFiniteForOutOfRangeSettings) {
    World world(1);
    auto* camera = world.CreateObject("Camera")->AddComponent<Camera>();
    camera->fieldOfView = 0.0f;
    camera->nearClip = -1.0f;
    camera->farClip = -5.0f;
    glm::mat4 projection = camera->ProjectionMatrix(0.0f) * camera->ViewMatrix();
    // An infinity or NaN in either matrix would spread into the product, so checking the product
    // covers both.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(projection[c][r]));
}

} // namespace
} // namespace lr
