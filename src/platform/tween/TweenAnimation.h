#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace lr {

// A designer-made effect on this object, such as the camera's shake on a hit: a list of steps played one after
// another in game time when Play() is called. A shake moves the object away from its pose by an offset that fades
// out, and the offset is gone when the step ends, so the object is back at its pose. The offset rides on top of
// whatever else moves the object meanwhile: if a tween or a behaviour sets the object's pose during a shake, that
// pose is kept and the shake goes on around it.
class TweenAnimation : public Behaviour {
public:
    enum class Kind {
        ShakePosition, // local position, `strength` in units per axis
        ShakeRotation, // local rotation, `strength` in Euler degrees per axis
    };
    struct Step {
        Kind kind = Kind::ShakePosition;
        glm::vec3 strength{1.0f}; // largest offset, at the start of the step; fades to 0 at its end
        float duration = 0.5f;    // game seconds
        int vibrato = 10;         // swings over the step (at least 1)
    };

    std::vector<Step> steps;

    TweenAnimation() = default;
    // A copy has the designer's steps and is not playing.
    TweenAnimation(const TweenAnimation& other);

    // Starts from the first step; while playing, first puts the object back at its pose. It first moves in the
    // next frame. Ignored, with a log line, while the component is not enabled on an active object.
    void Play();
    bool isPlaying() const { return _playing; }

    // Called by the TweenSystem in step 6 with the frame's game time.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 OffsetAt(const Step& step, double time) const;
    // The shake writes base pose + offset. The pose it last wrote tells whether something else has set the pose
    // since; if so, that pose becomes the base.
    void PutPosition(glm::vec3 offset);
    void PutRotation(glm::quat offset);
    // Back to the base pose, unless something else has set the pose since the last write.
    void ReleasePosition();
    void ReleaseRotation();

    bool _playing = false;
    size_t _step = 0;
    double _stepTime = 0.0;  // game seconds into the current step
    int64_t _playFrame = -2; // frame of the last Play; that frame does not move it
    bool _shakingPosition = false;
    bool _shakingRotation = false;
    glm::vec3 _basePosition{0.0f};
    glm::vec3 _writtenPosition{0.0f};
    glm::quat _baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace lr
