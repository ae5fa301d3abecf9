#include "player/CameraRig.h"

#include "platform/core/World.h"
#include "road/ChunkGenerator.h"

#include <algorithm>
#include <cmath>

namespace lr {

void CameraRig::OnSceneStart() {
    if (!target) {
        Report("nothing to follow");
        return;
    }
    const glm::vec3 followed = target->transform().position();
    _height = followed.y;
    _pitch = TargetPitch(followed);
    Place(followed);
}

void CameraRig::OnLateFrame() {
    GameObject* followed = target.get();
    if (!followed)
        return;
    const float seconds = world().clock().deltaTime();
    glm::vec3 point = followed->transform().position();
    // A share of the gap each frame, the same share per second whatever the frame's length.
    auto share = [seconds](float settle) { return settle > 0.0f ? 1.0f - std::exp(-seconds / settle) : 1.0f; };
    _height += (point.y - _height) * share(heightSeconds);
    point.y = _height;
    const float limit = maxPitchSpeed * seconds;
    _pitch += std::clamp((TargetPitch(point) - _pitch) * share(pitchSeconds), -limit, limit);
    Place(point);
}

float CameraRig::TargetPitch(glm::vec3 followed) const {
    const ChunkGenerator* road = world().Singleton<ChunkGenerator>();
    if (!road)
        return 0.0f;
    // The mean rise over a stretch ahead, so that a single bump neither tips the view nor lets it swing back.
    float rise = 0.0f, run = 0.0f;
    for (glm::vec3 ahead : road->PointsAlongRoad(followed, {lookAhead * 0.5f, lookAhead})) {
        rise += ahead.y - followed.y;
        run += ahead.z - followed.z;
    }
    if (run < 1.0f) // at the end of the road, with nothing ahead to look at
        return _pitch;
    return -slopeShare * glm::degrees(std::atan2(rise, run));
}

void CameraRig::Place(glm::vec3 followed) {
    Transform& rig = transform();
    rig.SetEulerAngles({_pitch, 0.0f, 0.0f});
    rig.SetPosition(followed + rig.rotation() * offset);
}

} // namespace lr
