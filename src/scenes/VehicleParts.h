#pragma once

#include "platform/media/Mesh.h"

#include <glm/glm.hpp>

#include <string>

namespace lr {

class GameObject;
class World;

// What the game's vehicles share: wheels that roll with their vehicle, and the colours of paint, glass, rubber and
// lamps. Lamps shine by themselves (see MeshGeometry), so they read in the dark.
class VehicleParts {
public:
    static constexpr glm::vec4 kTyre{0.09f, 0.09f, 0.1f, 1.0f};
    static constexpr glm::vec4 kRim{0.72f, 0.74f, 0.78f, 1.0f};
    static constexpr glm::vec4 kGlass{0.16f, 0.22f, 0.3f, 1.0f};
    static constexpr glm::vec4 kTrim{0.13f, 0.13f, 0.15f, 1.0f};
    static constexpr glm::vec4 kChrome{0.8f, 0.82f, 0.86f, 1.0f};
    static constexpr glm::vec4 kHeadlight{1.0f, 0.96f, 0.78f, 2.0f};
    static constexpr glm::vec4 kTaillight{0.95f, 0.08f, 0.08f, 2.0f};
    static constexpr glm::vec4 kIndicator{1.0f, 0.6f, 0.1f, 2.0f};

    // The wheel every vehicle rolls on, one mesh for all: a tyre round the x axis, radius 0.5 and 1 wide, with a
    // rim of four spokes on each side that shows it turning.
    static const Mesh& WheelMesh();

    // A wheel under `parent` at `position` (the axle's centre), `radius` round and `width` wide, that rolls with
    // the vehicle.
    static GameObject* Wheel(World& world, GameObject& parent, const std::string& name, glm::vec3 position,
                             float radius, float width);
};

} // namespace lr
