/*
 * Each call locks the weak pointer while it works, so a handle never keeps a tween alive and does
 * nothing once its state is gone.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenState.h"

#include <cassert>

namespace lr {

Tween& Tween::SetEase(Ease ease) {
    if (auto state = _state.lock())
        state->ease = ease;
    return *this;
}

Tween& Tween::SetLookAt(glm::vec3 worldPoint) {
    if (auto state = _state.lock()) {
        // Builds with NDEBUG drop the assert; the check below still leaves other kinds unchanged.
        assert(state->kind() == TweenState::Kind::LocalPath && "only path tweens look at a point");
        if (state->kind() == TweenState::Kind::LocalPath)
            state->lookAt = worldPoint;
    }
    return *this;
}

void Tween::Kill() {
    if (auto state = _state.lock())
        state->Kill();
}

bool Tween::isActive() const {
    auto state = _state.lock();
    return state && !state->done() && state->targetAlive();
}

} // namespace lr
