#pragma once

#include <glm/glm.hpp>

namespace lr {

// An axis-aligned box in world space: a centre and half-extents.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f}; // half the size on each axis, never negative

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }

    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    // Closed intervals: a point on a face is inside, and boxes that only touch intersect.
    bool Contains(glm::vec3 point) const {
        glm::vec3 lo = min(), hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    bool Intersects(const Bounds& other) const {
        glm::vec3 d = glm::abs(center - other.center);
        glm::vec3 reach = extents + other.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
    // Grows the box so that it holds `point`.
    void Encapsulate(glm::vec3 point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
};

} // namespace lr
