#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace lr {

// A heart on the road. It decides once, when it starts, whether it is there; if it is, its visible part shows.
// The rider or its shield taking it brings back the first missing heart, if one is missing, with the rider's
// heal chime either way, and the heal is gone.
class Heal : public Behaviour {
public:
    static constexpr float kHeartGrowSeconds = 0.4f;
    static constexpr float kRemoveSeconds = 1.0f; // game seconds from being taken to removal

    int32_t spawnChance = 100;  // percent
    Ref<GameObject> healObject; // the visible part, hidden until the heal has started and is there

protected:
    void OnSceneStart() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void RestoreOneHeart();
};

} // namespace lr
