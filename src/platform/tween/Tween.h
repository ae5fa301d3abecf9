#pragma once

#include "platform/tween/Ease.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace lr {

class TweenState;

// A handle to a running tween, returned by the TweenSystem; copies share the tween. Setters return the handle so
// they chain:  tweens.ScaleTo(heart, 0.0f, 0.5f).OnComplete([this] { RemoveHeartUI(); });
// Once the tween has completed, been killed or lost its target, the handle is inactive and its calls do nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenState>& state) : _state(state) {}

    // Runs once, on the step at which the tween reaches its end in game time. Never runs for a killed tween or
    // one whose target was destroyed.
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetEase(Ease ease);
    // Path tweens only: every step, the object turns so that its forward axis points at this fixed world point
    // (its up axis leaning to world up).
    Tween& SetLookAt(glm::vec3 worldPoint);
    // Stops the tween where it is, without its completion.
    void Kill();
    bool isActive() const;

private:
    std::weak_ptr<TweenState> _state;
};

} // namespace lr
