#pragma once

// Conversions between the game's maths types and the simulation's. Inside the physics layer only.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lr {

inline btVector3 Bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion Bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat Glm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace lr
