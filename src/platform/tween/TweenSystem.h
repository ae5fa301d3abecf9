#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenState.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace lr {

class TweenAnimation;

// Starts tweens and moves them in game time, in step 6 of the frame (after routines, before late frame steps):
//   auto& tweens = world().System<TweenSystem>();
//   tweens.ScaleTo(heart, 0.0f, 0.5f).OnComplete(*this, &GameController::RemoveHeartUI);
// Tweens advance in the order they were started, so a later tween on the same value wins. A tween started during
// a frame first moves in the next one, and completes in the frame in which its duration of game time has passed
// since it was started. At time scale 0 tweens stand still. A tween whose target is destroyed is dropped without
// its completion. Every tween eases out-quad unless told otherwise. The start value is the target's value when the
// tween is started.
// A non-positive duration is logged with the object's name; the tween jumps to its end value and completes on its
// first step in which game time runs.
class TweenSystem : public FrameSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    int order() const override { return 200; }
    void Animate(float dt) override;

    // Local scale.
    Tween ScaleTo(Transform& target, glm::vec3 scale, float seconds);
    Tween ScaleTo(Transform& target, float uniformScale, float seconds);
    // World position.
    Tween MoveTo(Transform& target, glm::vec3 position, float seconds);
    // Local position; with `snapping` each step lands on whole units.
    Tween LocalMoveTo(Transform& target, glm::vec3 localPosition, float seconds, bool snapping = false);
    // World rotation, turning the shortest way.
    Tween RotateTo(Transform& target, glm::quat rotation, float seconds);
    Tween RotateToEuler(Transform& target, glm::vec3 eulerDegrees, float seconds);
    // Local position along straight segments in full 3D, from where the object is through `localPoints` in order,
    // at constant speed (before easing). `samplesPerSegment` is the path's resolution. Chain SetLookAt for a
    // fixed point to face while moving.
    Tween LocalPath(Transform& target, const std::vector<glm::vec3>& localPoints, float seconds,
                    int samplesPerSegment = 10);

    // Tween animations step here, after the tweens, while they are enabled on an active object.
    void Register(TweenAnimation& animation);
    void Unregister(TweenAnimation& animation);

    // Tweens started and not yet done (completed, killed or without a target).
    int activeCount() const;

private:
    std::shared_ptr<TweenState> Make(TweenState::Kind kind, Transform& target, float seconds, std::string_view what);
    Tween Start(std::shared_ptr<TweenState> tween);
    void Complete(TweenState& tween);

    std::vector<std::shared_ptr<TweenState>> _tweens; // start order
    std::vector<TweenAnimation*> _animations;         // registration order; null once unregistered
};

} // namespace lr
