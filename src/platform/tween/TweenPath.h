#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace lr {

// A path of straight segments through points in full 3D, walked at constant speed by arc length. Each segment is
// sampled `samplesPerSegment` times; with straight segments the samples lie on the segments, so the walk is exact.
class TweenPath {
public:
    // `points` start with where the walk begins. Repeated points make zero-length segments, which are skipped.
    TweenPath(const std::vector<glm::vec3>& points, int samplesPerSegment);

    float length() const { return _distances.back(); }
    // The point at `fraction` (clamped to [0, 1]) of the length; the first point for an empty or zero-length path.
    glm::vec3 PositionAt(float fraction) const;
    glm::vec3 end() const { return _samples.back(); }

private:
    std::vector<glm::vec3> _samples;
    std::vector<float> _distances; // along the path to each sample; same size as _samples
};

} // namespace lr
