#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace lr {

// Grows and shrinks the visual of the rider's shield. The scene decides what calls the two operations: the level
// scenes bind them to the rider's press (shrink) and release (grow), so that the bubble swells round the bike
// each time the player lets go.
class ShieldControl : public Behaviour {
public:
    static constexpr float kScaleSeconds = 0.4f;

    Ref<GameObject> shieldRender; // the shield's visual

    // Shrinks the visual to nothing.
    void DisableShield();
    // Grows the visual back to the scale it had when the scene started, whatever happened to it since.
    void EnableShield();

protected:
    void OnSceneStart() override;

private:
    glm::vec3 _defaultScale{1.0f}; // the visual's local scale when the scene started
};

} // namespace lr
