#pragma once

#include <glm/glm.hpp>

#include <algorithm>

namespace lr {

// An axis-aligned box, in a mesh's own space or in world space.
struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    bool Contains(glm::vec3 point) const {
        return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
    }
    // The world box around this local box carried by `localToWorld`.
    MeshBounds Transformed(const glm::mat4& localToWorld) const {
        MeshBounds out{glm::vec3(localToWorld * glm::vec4(min, 1.0f)), glm::vec3(localToWorld * glm::vec4(min, 1.0f))};
        for (int corner = 1; corner < 8; ++corner) {
            glm::vec3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
            glm::vec3 world(localToWorld * glm::vec4(local, 1.0f));
            out.min = glm::min(out.min, world);
            out.max = glm::max(out.max, world);
        }
        return out;
    }
};

} // namespace lr
