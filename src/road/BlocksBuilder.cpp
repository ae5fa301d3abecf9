/*
 * Keeps a road of three blocks in fixed places and swaps the blocks between them. The scene start
 * works out the three positions once and subscribes to the follower's end signal; from then on
 * each end reached runs one shift, which passes the references back a place, moves the blocks to
 * match, copies a new one ahead and puts the follower on the block now at the riding place.
 */
#include "road/BlocksBuilder.h"

#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"
#include "road/RoadBlock.h"

namespace lr {

Ref<BlocksBuilder> BlocksBuilder::_instance;

BlocksBuilder* BlocksBuilder::Instance(World& world) {
    BlocksBuilder* cached = _instance.get();
    // A builder cached from another world is not returned; the search below replaces it.
    if (cached && &cached->world() == &world)
        return cached;
    BlocksBuilder* found = world.FindFirst<BlocksBuilder>();
    _instance = found;
    return found;
}

RoadBlock* BlocksBuilder::CopyOf(const RoadBlock& block, glm::vec3 position) {
    return world().Instantiate(block, position, block.transform().rotation(), block.transform().parent());
}

void BlocksBuilder::OnSceneStart() {
    RoadBlock* start = StartRoadBlock.get();
    if (!start || !PlayerFollower) {
        Report(std::string("no ") + (!start ? "start road block" : "player follower") + "; the road is not built");
        return;
    }
    _initialPosition = start->transform().position();
    const float length = start->Length();
    // With the start block at z 0 and a length of 50, the copies stand at z 50 and z -50.
    _nextPosition = _initialPosition + glm::vec3(0.0f, 0.0f, length);
    _previousPosition = _initialPosition - glm::vec3(0.0f, 0.0f, length);
    NextRoadBlock = CopyOf(*start, _nextPosition);
    PreviousRoadBlock = CopyOf(*start, _previousPosition);

    PlayerFollower->autoStartPosition = true;
    PlayerFollower->wrapMode = SplineFollower::WrapMode::Default;
    PlayerFollower->onEndReached.Connect(*this, &BlocksBuilder::OnPlayerFollowerEndReached);
}

void BlocksBuilder::OnPlayerFollowerEndReached() {
    if (RoadBlock* previous = PreviousRoadBlock.get())
        world().Destroy(&previous->gameObject());
    // The references move from back to front: the ridden block is saved here before StartRoadBlock
    // is overwritten with the next one.
    PreviousRoadBlock = StartRoadBlock;
    PreviousRoadBlock->transform().SetPosition(_previousPosition);
    StartRoadBlock = NextRoadBlock;
    StartRoadBlock->transform().SetPosition(_initialPosition);
    RoadBlock* next = CopyOf(*StartRoadBlock, _nextPosition);
    next->transform().SetPosition(_nextPosition);
    NextRoadBlock = next;

    PlayerFollower->spline = StartRoadBlock->spline;
    PlayerFollower->SetPercent(0.0);
    ++_shifts;
    OnBlocksWereReplaced();
}

void BlocksBuilder::OnBlocksWereReplaced() {
    if (BlocksWereReplaced.connectionCount() > 0)
        BlocksWereReplaced.Emit();
}

} // namespace lr
