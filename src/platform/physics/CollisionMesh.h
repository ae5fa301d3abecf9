#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace lr {

// Triangles in an object's own space, three indices per triangle. Mesh colliders share one of these between a
// template and its copies.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
};

} // namespace lr
