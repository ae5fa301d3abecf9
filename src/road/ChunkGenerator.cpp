/*
 * Lays chunks one after another along z and answers where points on the resulting road lie.
 * Creation lays the first two; SpawnChunk adds a chunk's path to the end of chunkComputers, moves
 * the laying position on and may start the delayed removal of the oldest. The road queries take
 * the live paths in that order, let Locate turn a z into a path and a distance along it, and then
 * count in path lengths across the chunk borders.
 */
#include "road/ChunkGenerator.h"

#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/SplinePath.h"
#include "road/CarSplineSpawner.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

namespace lr {

void ChunkGenerator::OnCreate() {
    // Set before the calls below, which lay at this position and move it on.
    spawnPos = transform().position();
    Random& random = world().random();
    const int count = static_cast<int>(chunks.size());
    SpawnChunk(random.Range(0, count), false, true, true);
    SpawnChunk(random.Range(0, count), false, true, false);
}

void ChunkGenerator::SpawnChunk(int chunkIndex, bool despawnOld, bool spawnCars, bool firstChunk) {
    if (chunkIndex < 0 || chunkIndex >= static_cast<int>(chunks.size())) {
        Report("no chunk template " + std::to_string(chunkIndex) + " (" + std::to_string(chunks.size()) +
               " templates); no chunk laid");
        return;
    }
    const GameObject* chunkTemplate = chunks[chunkIndex].get();
    if (!chunkTemplate) {
        Report("chunk template " + std::to_string(chunkIndex) + " is missing; no chunk laid");
        return;
    }

    GameObject* chunk = world().Instantiate(*chunkTemplate, spawnPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* path = chunk->GetComponentInChildren<SplinePath>();
    if (!path) {
        // Without a path nothing could ride it, and the removal that pairs with each chunk would take another one.
        Report("chunk template " + chunkTemplate->name() + " has no spline path; no chunk laid");
        world().Destroy(chunk);
        return;
    }
    // One entry per chunk laid, oldest first; the removal and the road queries rely on this order.
    chunkComputers.emplace_back(path);

    // The length comes from the template, which stands at its own origin, not from the copy.
    if (const auto* collider = chunkTemplate->GetComponentInChildren<MeshCollider>()) {
        // A chunk laid at z 200 whose collider is 100 deep puts the next one at z 300.
        spawnPos.z += collider->bounds().size().z;
    } else {
        Report("chunk template " + chunkTemplate->name() +
               " has no mesh collider to measure; the next chunk starts where this one does");
    }

    // Reached only when a new chunk has been laid, so a failed attempt does not cost the road its
    // oldest chunk.
    if (despawnOld)
        StartRoutine(DespawnOldChunk());

    if (spawnCars) {
        if (auto* spawner = chunk->GetComponentInChildren<CarSplineSpawner>()) {
            // Set before the spawner is enabled, because it reads the flag when it starts and
            // places its cars then.
            spawner->spawnCarsOnEnd = firstChunk;
            spawner->SetEnabled(true);
        } else {
            Report("chunk template " + chunkTemplate->name() + " has no traffic spawner; no cars");
        }
    }
}

std::vector<const SplinePath*> ChunkGenerator::LivePaths() const {
    std::vector<const SplinePath*> paths;
    for (const Ref<SplinePath>& path : chunkComputers) {
        if (const SplinePath* live = path.get(); live && live->valid())
            paths.push_back(live);
    }
    return paths;
}

// Needs at least one path, in order of rising z. A z before the road gives a negative distance on
// the first path, and one past the road a distance beyond the last path's length. With two
// straight, level chunks of 100 from z 0, z -5 gives path 0 at -5, z 130 gives path 1 at 30, and z
// 210 gives path 1 at 110.
ChunkGenerator::RoadPlace ChunkGenerator::Locate(const std::vector<const SplinePath*>& paths, float z) {
    for (size_t i = 0; i < paths.size(); ++i) {
        const SplinePath& path = *paths[i];
        const float start = path.EvaluatePosition(0.0).z;
        if (i == 0 && z < start)
            return {0, static_cast<double>(z - start)};
        const float end = path.EvaluatePosition(1.0).z;
        if (z > end)
            continue;
        // A chunk's path only climbs and falls as it runs along z, so its z grows with the fraction.
        double low = 0.0, high = 1.0;
        // Forty halvings narrow the fraction to about one part in a trillion of the path.
        for (int step = 0; step < 40; ++step) {
            const double middle = (low + high) / 2.0;
            (path.EvaluatePosition(middle).z < z ? low : high) = middle;
        }
        return {i, path.DistanceAtPercent((low + high) / 2.0)};
    }
    const SplinePath& last = *paths.back();
    return {paths.size() - 1, last.CalculateLength() + static_cast<double>(z - last.EvaluatePosition(1.0).z)};
}

glm::vec3 ChunkGenerator::PointAlongRoad(glm::vec3 from, double distance) const {
    return PointsAlongRoad(from, {distance}).front();
}

std::vector<glm::vec3> ChunkGenerator::PointsAlongRoad(glm::vec3 from, std::initializer_list<double> distances) const {
    const std::vector<const SplinePath*> paths = LivePaths();
    // With no road, the starting point itself is returned for each distance, so callers still get
    // as many points as they asked for.
    if (paths.empty())
        return std::vector<glm::vec3>(distances.size(), from);
    const RoadPlace place = Locate(paths, from.z);
    std::vector<glm::vec3> points;
    points.reserve(distances.size());
    for (double distance : distances) {
        double along = place.distance + distance;
        size_t i = place.path;
        // Crosses chunk borders by whole path lengths, stopping at the last or first path. With
        // chunks of 100, going 50 on from 80 on path 0 makes 130, which is 30 on path 1; going
        // back 90 from there makes -60, which is 40 on path 0.
        while (along > paths[i]->CalculateLength() && i + 1 < paths.size())
            along -= paths[i++]->CalculateLength();
        while (along < 0.0 && i > 0)
            along += paths[--i]->CalculateLength();
        points.push_back(paths[i]->EvaluatePosition(paths[i]->PercentAtDistance(along)));
    }
    return points;
}

double ChunkGenerator::RoadAhead(glm::vec3 from) const {
    const std::vector<const SplinePath*> paths = LivePaths();
    if (paths.empty())
        return 0.0;
    const RoadPlace place = Locate(paths, from.z);
    // Starts below zero by the part already ridden, then adds whole lengths: at 30 on the last of
    // the 100-long chunks, 70 remain. A place past the road's end gives a negative result.
    double ahead = -place.distance;
    for (size_t i = place.path; i < paths.size(); ++i)
        ahead += paths[i]->CalculateLength();
    return ahead;
}

Routine ChunkGenerator::DespawnOldChunk() {
    co_await Wait::GameSeconds(1.0);
    // The oldest chunk is looked up after the wait, not when the routine starts, so two
    // overlapping removals take two different chunks.
    if (chunkComputers.empty())
        co_return;
    if (SplinePath* oldest = chunkComputers.front().get()) {
        // The path sits on a direct child of the chunk's root; a path on the root itself takes the root along.
        Transform* root = oldest->transform().parent();
        world().Destroy(root ? &root->gameObject() : &oldest->gameObject());
    }
    // Dropped even when the path is already gone, so that a removal uses up exactly one entry.
    chunkComputers.erase(chunkComputers.begin());
}

} // namespace lr
