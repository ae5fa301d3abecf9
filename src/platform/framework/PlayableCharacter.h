#pragma once

#include "platform/core/Behaviour.h"

namespace lr {

// Base of the characters a player controls. A runner level manager kills characters through it.
class PlayableCharacter : public Behaviour {
public:
    // Whether a hit would hurt the character right now.
    virtual bool IsKillable() { return true; }
    virtual void Die() {}
};

} // namespace lr
