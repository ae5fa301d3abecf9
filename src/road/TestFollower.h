#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace lr {

class SplineFollower;

// A rider for trying out the chunk road: it rides the road's chunks with the same hand-over as the player's rider,
// but the chunks it has laid carry no traffic.
class TestFollower : public Behaviour {
public:
    Ref<SplineFollower> follower;    // the follower on its own object
    const int32_t currentSpline = 1; // the entry of the chunk list taken at each hand-over

    // Hands the follower over to the next chunk path and lays one more chunk ahead, without traffic.
    void MoveToNextSpline();

protected:
    void OnSceneStart() override;

private:
    Routine SetFollowerToNewSpline();
};

} // namespace lr
