#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace lr {

// Carries the main camera behind the rider. The rig goes with the rider across and along the road at once, but
// eases its height and its pitch: the view rides over the hills on a steady line instead of nodding with the
// bike, and tilts to look along the road ahead, up into a climb and down over a crest. It tilts about the rider,
// so the rider keeps its place low in the picture.
//
// The camera is a child of the rig and keeps its own local pose, which the rig never touches: the enemy's death
// pulls it back along the rig's z and puts it back, the win swings it along a path in the rig's space, a hit
// shakes it.
class CameraRig : public Behaviour {
public:
    Ref<GameObject> target;      // what the rig follows: the rider
    glm::vec3 offset{0.0f};      // the rig's origin from the followed point, in the rig's own axes
    float heightSeconds = 0.2f;  // the followed height closes most (63 %) of a gap to the target's in this time
    float pitchSeconds = 0.4f;   // the pitch likewise, toward the road's rise ahead
    float maxPitchSpeed = 20.0f; // degrees per second, however sharply the road ahead turns
    float lookAhead = 40.0f;     // world units along the road over which the view reads its rise
    float slopeShare = 0.8f;     // the share of that rise's angle the view tilts by

    // Degrees the rig is tilted down (negative: up) from the level.
    float pitch() const { return _pitch; }
    // World height of the point the rig tilts about.
    float height() const { return _height; }

protected:
    void OnSceneStart() override; // straight to where the rig wants to be
    void OnLateFrame() override;  // after the frame's riding: toward it, eased

private:
    // The pitch that looks along the road's rise ahead of a point at the followed height.
    float TargetPitch(glm::vec3 followed) const;
    void Place(glm::vec3 followed);

    float _height = 0.0f;
    float _pitch = 0.0f;
};

} // namespace lr
