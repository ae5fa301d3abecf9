#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/TweenState.h"

#include <glm/glm.hpp>
#include <memory>
#include <utility>

namespace lr {

// A handle to a running tween, returned by the TweenSystem; copies share the tween. Setters return the handle so
// they chain:  tweens.ScaleTo(heart, 0.0f, 0.5f).OnComplete(*this, &GameController::RemoveHeartUI);
// Once the tween has completed, been killed or lost its target, the handle is inactive and its calls do nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenState>& state) : _state(state) {}

    // Connects a handler (see Signal::Connect) that runs once, on the step at which the tween reaches its end in
    // game time. It never runs for a killed tween, one whose target was destroyed, or once its owner is gone.
    template <class Owner, class F> Tween& OnComplete(Owner& owner, F handler) {
        if (auto state = _state.lock(); state && !state->done())
            state->completed.Connect(owner, std::move(handler));
        return *this;
    }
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
