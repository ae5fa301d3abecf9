#pragma once

#include "platform/core/Behaviour.h"

namespace lr {

// Removes its object a number of game seconds after it first runs: for one-off copies such as the explosion.
class Lifetime : public Behaviour {
public:
    Lifetime() = default;
    explicit Lifetime(float seconds) : seconds(seconds) {}

    float seconds = 2.0f;

protected:
    void OnSceneStart() override;
};

} // namespace lr
