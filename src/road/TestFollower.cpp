/*
 * Starts its follower on the road's first path and, at each path end, moves it to the next one
 * while the road lays another chunk.
 */
#include "road/TestFollower.h"

#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"
#include "road/ChunkGenerator.h"

namespace lr {

void TestFollower::OnSceneStart() {
    follower = gameObject().GetComponent<SplineFollower>();
    ChunkGenerator* road = world().Singleton<ChunkGenerator>();
    if (!follower || !road || road->chunkComputers.empty()) {
        Report(std::string(!follower ? "no spline follower on it" : "no chunk road to ride") + "; it stays put");
        return;
    }
    follower->spline = road->chunkComputers[0];
    follower->onEndReached.Connect(*this, &TestFollower::MoveToNextSpline);
}

void TestFollower::MoveToNextSpline() {
    world().log().Write("Go To next Spline");
    ChunkGenerator* road = world().Singleton<ChunkGenerator>();
    if (!road || static_cast<int>(road->chunkComputers.size()) <= currentSpline) {
        Report("the chunk road has no path " + std::to_string(currentSpline) + " to hand over to; it stops here");
        return;
    }
    StartRoutine(SetFollowerToNewSpline());
    // Entry 1 is the path after the one just ridden only if the previous hand-over's old chunk has
    // already left the list, so a ride must outlast that delay.
    follower->spline = road->chunkComputers[currentSpline];
    road->SpawnChunk(world().random().Range(0, static_cast<int>(road->chunks.size())), true, false, false);
}

Routine TestFollower::SetFollowerToNewSpline() {
    // The new path is assigned right after this routine starts; waiting for the frame's end makes
    // the rewind act on that path.
    co_await Wait::EndOfFrame();
    if (SplineFollower* rider = follower.get())
        rider->SetPercent(0.0, false, false);
}

} // namespace lr
