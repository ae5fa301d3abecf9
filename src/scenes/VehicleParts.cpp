#include "scenes/VehicleParts.h"

#include "platform/core/World.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/WheelSpin.h"
#include "scenes/LowPolyModel.h"
#include "scenes/SceneTuning.h"

#include <cmath>
#include <numbers>

namespace lr {

namespace {

Mesh MakeWheel() {
    constexpr int kSides = 8;
    constexpr float kRimRadius = 0.33f; // of the tyre's 0.5
    LowPolyModel wheel;
    wheel.OpenTube({-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, 0.5f, kSides, VehicleParts::kTyre); // the tread
    auto around = [](int i, float radius, float x) {
        const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / kSides;
        return glm::vec3(x, std::cos(angle) * radius, std::sin(angle) * radius);
    };
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.502f; // just proud of the tread's ends
        const glm::vec3 hub(x, 0.0f, 0.0f);
        for (int i = 0; i < kSides; ++i) {
            // Seen from outside (along +x on the right side) the corners run clockwise one way, so the left side
            // takes them the other way round.
            glm::vec3 innerA = around(i, kRimRadius, x), innerB = around(i + 1, kRimRadius, x);
            glm::vec3 outerA = around(i, 0.5f, x), outerB = around(i + 1, 0.5f, x);
            const glm::vec4 spoke = i % 2 == 0 ? VehicleParts::kRim : VehicleParts::kTrim;
            if (side > 0.0f) {
                wheel.Face(innerA, outerA, outerB, innerB, VehicleParts::kTyre);
                wheel.Triangle(hub, innerA, innerB, spoke);
            } else {
                wheel.Face(innerA, innerB, outerB, outerA, VehicleParts::kTyre);
                wheel.Triangle(hub, innerB, innerA, spoke);
            }
        }
    }
    // Far off, a plain drum: the spokes would be a pixel or two.
    LowPolyModel far;
    far.Tube({-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, 0.5f, 6, VehicleParts::kTyre, VehicleParts::kRim);
    return wheel.Take(far, SceneTuning::kCarFarFrom);
}

} // namespace

const Mesh& VehicleParts::WheelMesh() {
    static const Mesh wheel = MakeWheel();
    return wheel;
}

GameObject* VehicleParts::Wheel(World& world, GameObject& parent, const std::string& name, glm::vec3 position,
                                float radius, float width) {
    GameObject* wheel = world.CreateObject(name, &parent.transform());
    wheel->transform().SetLocalPosition(position);
    wheel->transform().SetLocalScale({width, 2.0f * radius, 2.0f * radius});
    wheel->AddComponent<MeshRenderer>(WheelMesh());
    wheel->AddComponent<WheelSpin>(radius);
    return wheel;
}

} // namespace lr
