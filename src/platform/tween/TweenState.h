#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenPath.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

namespace lr {

// One running tween: what it moves, from where to where, and how far it has got. The TweenSystem owns it and
// fills in the values when it starts one; gameplay holds Tween handles.
class TweenState {
public:
    enum class Kind {
        Scale,     // local scale
        Move,      // world position
        LocalMove, // local position, optionally snapped to whole units
        Rotate,    // world rotation, the shortest way
        LocalPath, // local position along a TweenPath, optionally looking at a fixed world point
    };
    enum class Step { Running, Finished, TargetGone };

    // A non-positive `seconds` makes a tween that jumps to its end on its first step in which game time runs.
    TweenState(Kind kind, Transform& target, float seconds, int64_t createdFrame);

    Kind kind() const { return _kind; }
    const std::string& targetName() const { return _targetName; }
    // Frame in which the tween was made; it first moves in the next frame, so it runs for game time since then.
    int64_t createdFrame() const { return _createdFrame; }
    // Completed, killed or without a target: the system drops it.
    bool done() const { return _done; }
    bool targetAlive() const;

    // Moves the target by `dt` more game seconds. On the step that reaches the end the target is at exactly the
    // end value and the result is Finished; the completion is for the caller to run.
    Step Advance(float dt);
    void Kill() { _done = true; }

    glm::vec3 fromValue{0.0f};
    glm::vec3 toValue{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool snapping = false;
    std::optional<TweenPath> path;
    std::optional<glm::vec3> lookAt; // world point
    Ease ease = Ease::OutQuad;
    Signal<> completed{"tween completion"}; // fired by the TweenSystem when it reaches its end

private:
    void Apply(Transform& target, float eased, bool atEnd) const;

    Kind _kind;
    Ref<Transform> _target;
    std::string _targetName;
    float _duration;       // game seconds; <= 0 jumps to the end
    double _elapsed = 0.0; // game seconds stepped so far
    int64_t _createdFrame;
    bool _done = false;
};

} // namespace lr
