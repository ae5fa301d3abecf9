/*
 * Lays samples along the segments between the given points, each with its running distance from
 * the start, so that PositionAt can search the distances for a length and blend the two samples
 * around it.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>
#include <cassert>

namespace lr {

TweenPath::TweenPath(const std::vector<glm::vec3>& points, int samplesPerSegment) {
    assert(!points.empty() && "a path needs at least its start point");
    samplesPerSegment = std::max(samplesPerSegment, 1);
    _samples.push_back(points.empty() ? glm::vec3(0.0f) : points.front());
    _distances.push_back(0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        glm::vec3 from = points[i - 1];
        glm::vec3 to = points[i];
        for (int s = 1; s <= samplesPerSegment; ++s) {
            glm::vec3 sample = s == samplesPerSegment ? to : glm::mix(from, to, float(s) / float(samplesPerSegment));
            float step = glm::distance(_samples.back(), sample);
            // Skipping zero steps keeps the second distance above 0, so the division in PositionAt
            // has a positive divisor.
            if (step <= 0.0f)
                continue;
            _samples.push_back(sample);
            _distances.push_back(_distances.back() + step);
        }
    }
}

glm::vec3 TweenPath::PositionAt(float fraction) const {
    if (_samples.size() < 2)
        return _samples.front();
    float along = std::clamp(fraction, 0.0f, 1.0f) * length();
    // First sample at or beyond `along`; samples strictly increase in distance, so segments have positive length.
    auto next = std::lower_bound(_distances.begin() + 1, _distances.end(), along);
    if (next == _distances.end())
        return _samples.back();
    size_t i = static_cast<size_t>(next - _distances.begin());
    // Distances 0, 5, 10 and fraction 0.7 give along 7, i = 2 and t = (7 - 5) / 5 = 0.4, two
    // fifths of the way from sample 1 to sample 2.
    float t = (along - _distances[i - 1]) / (_distances[i] - _distances[i - 1]);
    return glm::mix(_samples[i - 1], _samples[i], t);
}

} // namespace lr
