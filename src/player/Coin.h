#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace lr {

class AudioSource;

// A coin on the road. It decides once, when it starts, whether it is there at all; the rider riding through it
// collects it (the shield alone does not): a chime, one more coin for the run, a short vibration, and the coin
// is gone.
class Coin : public Behaviour {
public:
    static constexpr float kRemoveSeconds = 1.0f; // game seconds from collection to removal

    int32_t spawnChance = 100; // percent

protected:
    void OnSceneStart() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<AudioSource> src; // the coin's own chime, taken when it starts
};

} // namespace lr
