#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lr {

// Blends from one value toward another by a fraction clamped to [0, 1]: linear for numbers and positions,
// normalised linear (the short way round) for rotations.
struct Blend {
    static float Clamped(float fraction) { return std::clamp(fraction, 0.0f, 1.0f); }

    static float Number(float from, float to, float fraction) { return from + (to - from) * Clamped(fraction); }

    static glm::vec3 Position(glm::vec3 from, glm::vec3 to, float fraction) {
        return glm::mix(from, to, Clamped(fraction));
    }

    static glm::quat Rotation(glm::quat from, glm::quat to, float fraction) {
        const float t = Clamped(fraction);
        if (glm::dot(from, to) < 0.0f)
            to = -to;
        return glm::normalize(from * (1.0f - t) + to * t);
    }

    // The share of a settle time that has passed: elapsed / seconds, clamped. A settle time that is not positive
    // settles at once.
    static float Progress(float elapsed, float seconds) {
        if (!(seconds > 0.0f))
            return 1.0f;
        return Clamped(elapsed / seconds);
    }
};

} // namespace lr
