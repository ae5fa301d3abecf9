#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

namespace lr {

// Base of the characters a player controls. A level manager creates them, tells each where it started and kills
// them through it.
class PlayableCharacter : public Behaviour {
public:
    // Whether a hit would hurt the character right now.
    virtual bool IsKillable() { return true; }
    virtual void Die() {}

    // Where the character was placed when it was created, in world units.
    glm::vec3 initialPosition() const { return _initialPosition; }
    void SetInitialPosition(glm::vec3 position) { _initialPosition = position; }

private:
    glm::vec3 _initialPosition{0.0f};
};

} // namespace lr
