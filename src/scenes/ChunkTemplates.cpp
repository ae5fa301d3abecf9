#include "scenes/ChunkTemplates.h"

#include "platform/core/World.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/SplinePath.h"
#include "road/CarSplineSpawner.h"
#include "scenes/PickupBuilder.h"
#include "scenes/RoadMesh.h"
#include "scenes/SceneTuning.h"

#include <cmath>
#include <numbers>
#include <string>

namespace lr {

namespace {

// A few trees on each verge, drawn from the game's seeded generator when the template is made: every chunk of a
// kind has the same trees in a run, and a seed gives the same trees on every machine.
void AddScenery(World& world, GameObject& chunk, const SplinePath& path, const LevelSettings& level) {
    GameObject* scenery = world.CreateObject("Scenery", &chunk.transform());
    Random& random = world.random();
    const glm::vec4 trunk(0.42f, 0.28f, 0.16f, 1.0f);
    const glm::vec4 crown = glm::mix(level.theme.ground, glm::vec4(0.05f, 0.3f, 0.1f, 1.0f), 0.5f);
    int tree = 0;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < SceneTuning::kTreesPerChunkSide; ++i, ++tree) {
            float along = (i + 0.2f + 0.6f * random.Value()) / SceneTuning::kTreesPerChunkSide;
            float away = 4.0f + 18.0f * random.Value();
            float x = side == 0 ? SceneTuning::kRoadLeft - SceneTuning::kKerbWidth - away
                                : SceneTuning::kRoadRight + SceneTuning::kKerbWidth + away;
            glm::vec3 ground = path.EvaluatePosition(along);
            float height = 2.5f + 2.0f * random.Value();
            GameObject* object = world.CreateObject("Tree" + std::to_string(tree), &scenery->transform());
            object->transform().SetLocalPosition({x, ground.y, ground.z});
            GameObject* stem = world.CreateObject("Trunk", &object->transform());
            stem->transform().SetLocalPosition({0.0f, height / 2.0f, 0.0f});
            stem->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Cylinder, {0.5f, height, 0.5f}), trunk);
            GameObject* top = world.CreateObject("Crown", &object->transform());
            top->transform().SetLocalPosition({0.0f, height + 1.0f, 0.0f});
            top->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Sphere, glm::vec3(2.6f)), crown);
        }
    }
}

} // namespace

std::vector<glm::vec3> ChunkTemplates::PathPoints(const ChunkKind& kind) {
    // Humps of height/2 * (1 - cos), flat where chunks meet. The path continues its end legs straight, so a short
    // level leg at each end makes neighbouring chunks join without a kink.
    constexpr float kLevelLeg = 0.5f;
    std::vector<glm::vec3> points{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, kLevelLeg}};
    int steps = std::max(2, static_cast<int>(std::ceil(kind.length / SceneTuning::kPathPointStep)));
    for (int i = 1; i < steps; ++i) {
        float z = kind.length * static_cast<float>(i) / static_cast<float>(steps);
        float y =
            kind.hillHeight * 0.5f *
            (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * static_cast<float>(kind.hills) * z / kind.length));
        points.emplace_back(0.0f, kind.hills > 0 ? y : 0.0f, z);
    }
    points.emplace_back(0.0f, 0.0f, kind.length - kLevelLeg);
    points.emplace_back(0.0f, 0.0f, kind.length);
    return points;
}

GameObject* ChunkTemplates::Make(World& world, const GameTuning& tuning, const ChunkKind& kind,
                                 const LevelSettings& level, const std::vector<GameObject*>& cars) {
    GameObject* chunk = world.CreateTemplate("Chunk_" + kind.name);
    GameObject* pathObject = world.CreateObject("Path", &chunk->transform());
    auto* path = pathObject->AddComponent<SplinePath>(PathPoints(kind));

    auto* traffic = pathObject->AddComponent<CarSplineSpawner>();
    for (GameObject* car : cars)
        traffic->carsToSpawn.emplace_back(car);
    traffic->minCarsOnSpline = level.minCarsOnSpline;
    traffic->maxCarsOnSpline = level.maxCarsOnSpline;
    traffic->SetEnabled(false); // the chunk generator switches it on when it lays the chunk

    // The road is drawn in sections, so that only the ones in view and short of the fog are drawn.
    std::vector<RoadMesh::Piece> sections = RoadMesh::Sections(*path, level.theme, SceneTuning::kRoadSectionLength);
    for (size_t i = 0; i < sections.size(); ++i)
        RoadMesh::Place(world, pathObject->transform(), "Road" + std::to_string(i), std::move(sections[i]));
    CollisionMesh collision = RoadMesh::Collision(*path);
    pathObject->AddComponent<MeshCollider>(std::move(collision.vertices), std::move(collision.indices));

    AddScenery(world, *chunk, *path, level);
    PickupBuilder::Layout(world, tuning.pickups, *chunk, *path);
    return chunk;
}

} // namespace lr
