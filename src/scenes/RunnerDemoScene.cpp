/*
 * Assembles an endless-runner scene in code: sky, fog and camera, then the scrolling scenery, the
 * screens, the managers that run a round and the spawners that feed the track. The player's side
 * stays near the origin while the scenery and everything spawned come toward it. Two small helpers
 * make a drawn shape and a scrolling layer, and a third pairs a spawner with the pool it draws
 * copies from. Order matters: the screens come before the managers, which take labels from them,
 * and the managers stay inactive until their values are set.
 */
#include "scenes/RunnerDemoScene.h"

#include "level/LevelSelector.h"
#include "platform/core/World.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/ObjectPool.h"
#include "platform/framework/SoundManager.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/LevelTheme.h"
#include "platform/media/MeshRenderer.h"
#include "runner/DistanceSpawner.h"
#include "runner/Parallax.h"
#include "runner/ParallaxOffset.h"
#include "runner/RoundFlow.h"
#include "runner/RunnerLevelManager.h"
#include "runner/TimedSpawner.h"
#include "runner/WaterSpeed.h"
#include "scenes/RunnerScreens.h"
#include "scenes/RunnerTemplates.h"

namespace lr {

namespace {

using T = RunnerTuning;

// With no parent the object is a root and the position is a world one. The size goes into the mesh
// and not into the transform's scale, so children hung under a shape keep plain units: a tree
// under the 60 by 80 verges is not stretched by them.
MeshRenderer* Shape(World& world, const char* name, GameObject* parent, glm::vec3 position, PrimitiveKind kind,
                    glm::vec3 size, glm::vec4 color) {
    GameObject* object = world.CreateObject(name, parent ? &parent->transform() : nullptr);
    object->transform().SetLocalPosition(position);
    return object->AddComponent<MeshRenderer>(Mesh::Primitive(kind, size), color);
}

// A spawner of `pooled` at the far end of the track, its pool holding `size` copies.
template <class SpawnerType> SpawnerType* SpawnerOf(World& world, const char* name, GameObject* pooled, int size) {
    GameObject* object = world.CreateObject(name);
    object->transform().SetPosition({0.0f, 0.0f, T::kSpawnZ});
    auto* pool = object->AddComponent<ObjectPool>();
    pool->Template = pooled;
    pool->Size = size;
    return object->AddComponent<SpawnerType>();
}

// A scrolling layer: `object` and the copy Parallax makes of it, one width apart along z or x.
void Scrolls(GameObject& object, Runner::PossibleDirections direction, float speed) {
    auto* layer = object.AddComponent<Runner::Parallax>();
    // The layer's width is read from the object's own renderer, so the size of the root shape sets
    // how far apart the two copies lie: 80 for the verges, 60 for the hills, 56 for the clouds.
    layer->BoundsBasedOn = ObjectBounds::Source::Renderer;
    layer->ParallaxDirection = direction;
    layer->ParallaxSpeed = speed;
}

void BuildScenery(World& world) {
    // The track: its texture scrolls toward the camera as fast as everything on it, one repeat every 8 units.
    // It lies turned so that its texture's width, which the scroll moves, runs down the track.
    MeshRenderer* track = Shape(world, "Track", nullptr, {0.0f, 0.0f, 40.0f}, PrimitiveKind::Plane,
                                {100.0f, 1.0f, 2.0f * T::kTrackHalfWidth}, glm::vec4(1.0f));
    track->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});
    track->texture = "track";
    // Both figures divide by the same 8-unit repeat: 100 / 8 gives 12.5 repeats down the track and
    // 300 / 8 a scroll speed of 37.5. Change the repeat in both, or the surface slides under the
    // things standing on it.
    track->textureScale = {100.0f / 8.0f, 1.0f};
    track->gameObject().AddComponent<Runner::ParallaxOffset>()->Speed = 300.0f / 8.0f;

    // A stream beside the track, flowing toward the camera, faster as the level speeds up (its ripples repeat
    // every 6 units).
    MeshRenderer* stream = Shape(world, "Stream", nullptr, {-T::kTrackHalfWidth - 1.1f, 0.01f, 40.0f},
                                 PrimitiveKind::Plane, {1.6f, 1.0f, 100.0f}, glm::vec4(1.0f));
    // The stream is 1.6 wide about a centre 1.1 outside the track, which leaves a 0.3 strip of
    // verge between them. Its height of 0.01 keeps it above the verges at -0.05, so the two planes
    // do not flicker through each other.
    stream->shader = Renderer::Shader::Water;
    stream->texture = "water";
    stream->textureScale = {1.0f, 100.0f / 6.0f};
    auto* flow = stream->gameObject().AddComponent<Runner::WaterSpeed>();
    flow->MinimumWaterSpeed = 0.6f;
    flow->MaximumWaterSpeed = 1.8f;

    // The verges and their trees, moving with the level.
    MeshRenderer* verges = Shape(world, "Verges", nullptr, {0.0f, -0.05f, 30.0f}, PrimitiveKind::Plane,
                                 {60.0f, 1.0f, 80.0f}, glm::vec4(0.35f, 0.62f, 0.3f, 1.0f));
    GameObject& vergeRoot = verges->gameObject();
    // This is the world's shared generator, so the number and order of draws matter: one more draw
    // here changes the clouds below and whatever draws later.
    Random& random = world.random();
    // Trees alternate sides, one to each 5-unit slot with up to 4 units of jitter, so neighbours
    // in z stay at least 1 apart. The first lies at -40 to -36 and the last at 35 to 39, all
    // within the 80-deep verge, so the spacing holds where the next copy begins.
    for (int i = 0; i < 16; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float x = side * random.Range(5.5f, 13.0f);
        const float z = -40.0f + 5.0f * static_cast<float>(i) + random.Range(0.0f, 4.0f);
        const float height = random.Range(2.5f, 4.5f);
        GameObject* tree = world.CreateObject("Tree", &vergeRoot.transform());
        tree->transform().SetLocalPosition({x, 0.0f, z});
        // For a height of 4 the trunk is 2 tall about 1, so it stands on the verge, and the crown
        // is 2.8 tall about 2.8: it starts at 1.4 and hides the trunk's top.
        Shape(world, "Trunk", tree, {0.0f, height * 0.25f, 0.0f}, PrimitiveKind::Cylinder,
              {0.35f, height * 0.5f, 0.35f}, glm::vec4(0.45f, 0.3f, 0.18f, 1.0f));
        Shape(world, "Crown", tree, {0.0f, height * 0.7f, 0.0f}, PrimitiveKind::Sphere,
              {height * 0.6f, height * 0.7f, height * 0.6f}, glm::vec4(0.18f, 0.5f, 0.22f, 1.0f));
    }
    Scrolls(vergeRoot, Runner::PossibleDirections::Backwards, 10.0f);

    // Far hills, drifting slower than the track.
    MeshRenderer* hills = Shape(world, "Hills", nullptr, {-38.0f, -2.0f, 70.0f}, PrimitiveKind::Sphere,
                                {34.0f, 16.0f, 60.0f}, glm::vec4(0.42f, 0.58f, 0.45f, 1.0f));
    // Positions are from the first hill, not the world: this one ends up at (38, -1, 80), across
    // the track from it, and the low hill at (28, -3, 48).
    Shape(world, "FarHill", &hills->gameObject(), {76.0f, 1.0f, 10.0f}, PrimitiveKind::Sphere, {30.0f, 20.0f, 40.0f},
          glm::vec4(0.4f, 0.55f, 0.46f, 1.0f));
    Shape(world, "LowHill", &hills->gameObject(), {66.0f, -1.0f, -22.0f}, PrimitiveKind::Sphere, {26.0f, 12.0f, 30.0f},
          glm::vec4(0.45f, 0.6f, 0.44f, 1.0f));
    Scrolls(hills->gameObject(), Runner::PossibleDirections::Backwards, 2.0f);

    // Clouds drifting across the sky.
    // The bank's own shape is not drawn: it only gives the layer its width.
    MeshRenderer* clouds = Shape(world, "Clouds", nullptr, {0.0f, 17.0f, 120.0f}, PrimitiveKind::Sphere,
                                 {56.0f, 4.0f, 8.0f}, glm::vec4(1.0f));
    // Only the renderer is switched off. Deactivating the object would hide the puffs under it
    // too.
    clouds->SetEnabled(false);
    // Clouds stand at -21, -7, 7 and 21. Four steps of 14 make the bank's width of 56, so the next
    // copy's first cloud, at 35, keeps the same spacing.
    for (int i = 0; i < 4; ++i) {
        const float x = -21.0f + 14.0f * static_cast<float>(i);
        const float y = random.Range(-2.0f, 3.0f);
        for (int puff = 0; puff < 3; ++puff) {
            const float size = random.Range(4.0f, 7.0f);
            Shape(world, "Puff", &clouds->gameObject(),
                  {x + 3.0f * static_cast<float>(puff - 1), y + size * 0.2f, 0.0f}, PrimitiveKind::Sphere,
                  {size * 1.4f, size, size}, glm::vec4(1.0f, 1.0f, 1.0f, 0.95f));
        }
    }
    Scrolls(clouds->gameObject(), Runner::PossibleDirections::Left, 0.6f);
}

} // namespace

void RunnerDemoScene::Build(World& world) {
    GameObject* environment = world.CreateObject("Environment");
    auto* theme = environment->AddComponent<LevelTheme>();
    theme->sky = {0.45f, 0.72f, 0.95f, 1.0f};
    theme->fog = {0.78f, 0.88f, 0.96f, 1.0f};
    theme->fogStart = 60.0f;
    theme->fogEnd = 200.0f;

    GameObject* cameraObject = world.CreateObject("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0.0f, 4.4f, -8.0f});
    cameraObject->transform().SetEulerAngles({17.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    // Well past the fog's end at 200, so the far plane cuts off only what the fog already covers.
    camera->farClip = 400.0f;

    BuildScenery(world);

    GameObject* sounds = world.CreateObject("Sounds");
    sounds->AddComponent<AudioSource>();
    sounds->AddComponent<SoundManager>();

    RunnerScreensRig screens = RunnerScreens::Round(world);

    GameObject* start = world.CreateObject("StartingPosition");
    GameObject* managers = world.CreateObject("Managers");
    managers->SetActive(false); // switched on once every designer value is set
    managers->AddComponent<GameManager>()->TotalLives = 3;
    auto* level = managers->AddComponent<Runner::RunnerLevelManager>();
    level->StartingPosition = start;
    level->PlayableCharacters.emplace_back(
        RunnerTemplates::Character(world, "Runner", glm::vec4(0.9f, 0.25f, 0.2f, 1.0f))
            ->GetComponent<PlayableCharacter>());
    level->PointsPerSecond = T::kPointsPerSecond;
    level->InitialSpeed = T::kInitialSpeed;
    level->MaximumSpeed = T::kMaximumSpeed;
    level->SpeedAcceleration = T::kAcceleration;
    level->StartCountdown = 3;
    level->StartText = "GO!";
    level->ControlScheme = Controls::SingleButton;
    // Things are recycled once behind the camera; the far edge is where they come from.
    level->RecycleBounds = Bounds{{0.0f, 5.0f, 22.5f}, {15.0f, 15.0f, 27.5f}};
    // Same width as the recycle box but longer and taller, so it encloses that box.
    level->DeathBounds = Bounds{{0.0f, 5.0f, 20.0f}, {15.0f, 20.0f, 40.0f}};
    auto* flow = managers->AddComponent<Runner::RoundFlow>();
    flow->LifeLostLabel = screens.lifeLostLabel;
    flow->SpeedUpLabel = screens.speedUpLabel;
    managers->AddComponent<LevelSelector>()->LevelName = "StartScreen";
    // Values for the components on this object belong above this line.
    managers->SetActive(true);

    auto* barriers = SpawnerOf<Runner::DistanceSpawner>(world, "BarrierSpawner", RunnerTemplates::Barrier(world), 6);
    barriers->MinimumGap = 16.0f;
    barriers->MaximumGap = 30.0f;
    // Only the height varies, from 0.8 to 1.3; equal limits keep width and depth fixed.
    barriers->MinimumSize = {1.0f, 0.8f, 1.0f};
    barriers->MaximumSize = {1.0f, 1.3f, 1.0f};
    auto* coins = SpawnerOf<Runner::TimedSpawner>(world, "CoinSpawner", RunnerTemplates::CoinArc(world), 4);
    // With 4 arcs in the pool and at least 2.5 seconds between spawns, an arc has to be recycled
    // within 10 seconds to be ready for its next turn. Shorter times need a larger pool.
    coins->MinimumSpawnTime = 2.5f;
    coins->MaximumSpawnTime = 4.5f;
    auto* orbs = SpawnerOf<Runner::TimedSpawner>(world, "BonusSpawner", RunnerTemplates::SpeedOrb(world), 2);
    orbs->MinimumSpawnTime = 9.0f;
    orbs->MaximumSpawnTime = 15.0f;
    orbs->InitialDelay = 10.0f;
}

} // namespace lr
