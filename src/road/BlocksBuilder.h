#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/framework/ObjectBounds.h"

#include <glm/glm.hpp>

namespace lr {

class RoadBlock;
class SplineFollower;
class World;

// A road of three blocks that never moves forward: the block at the riding place, a copy behind it and a copy
// ahead. Each time the player's follower reaches the end of the block it rides, the blocks shift back one place
// (the one behind is destroyed, a new one is copied ahead) and the follower starts again at the beginning of the
// block now at the riding place. All blocks are copies of the first start block, so its length spaces them all.
class BlocksBuilder : public ObjectBounds {
public:
    Ref<RoadBlock> StartRoadBlock; // the block at the riding place
    Ref<RoadBlock> NextRoadBlock;  // the block ahead
    Ref<RoadBlock> PreviousRoadBlock;
    Ref<SplineFollower> PlayerFollower;

    // Raised after each shift, when it has subscribers.
    Signal<> BlocksWereReplaced{"blocks-were-replaced"};

    // The builder of the live scene: found on first use and forgotten when its scene goes.
    static BlocksBuilder* Instance(World& world);

    void OnPlayerFollowerEndReached();
    void OnBlocksWereReplaced();

    // Shifts since the scene started.
    int shifts() const { return _shifts; }

protected:
    void OnSceneStart() override;

private:
    RoadBlock* CopyOf(const RoadBlock& block, glm::vec3 position);

    static Ref<BlocksBuilder> _instance;

    glm::vec3 _initialPosition{0.0f};
    glm::vec3 _nextPosition{0.0f};
    glm::vec3 _previousPosition{0.0f};
    int _shifts = 0;
};

} // namespace lr
