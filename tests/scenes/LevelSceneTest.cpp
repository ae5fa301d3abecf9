/*
 * Boots the game's scenes into a world, feeds them input planned by frame number, runs frames and
 * checks what the scene then holds: road, traffic, rider, screens, log and store. Most tests go
 * through a Game, which builds a scene but runs none of its frames, so presses can be queued
 * before the first one. Tests that need their own tuning or bare templates make a World by hand
 * and must register the platform services before they build anything in it. Each Game or World is
 * a local of its test or loop pass, so the next pass starts from a new world. Checks of the form
 * "greater than 0" on counters keep loops from passing because they saw nothing.
 */
#include "scenes/LevelScene.h"

#include "enemy/Enemy.h"
#include "enemy/EnemySpawner.h"
#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/PlatformServices.h"
#include "platform/core/Application.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/Camera.h"
#include "platform/media/LevelTheme.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "player/LaneRunner.h"
#include "road/CarSplineSpawner.h"
#include "road/ChunkGenerator.h"
#include "road/SpawnedCar.h"
#include "scenes/CarTemplates.h"
#include "scenes/ChunkTemplates.h"
#include "scenes/LevelData.h"
#include "scenes/RoadMesh.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SceneTuning.h"
#include "settings/SettingsManager.h"
#include "support/LevelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace lr {
namespace {

using ::testing::ElementsAre;

using test::LevelOptions;
using test::Levels;

// The game's scenes, with scene `scene` built and none of its frames run yet.
struct Game : test::LevelFixture {
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a constructor: a scene
    // that fails to boot marks the test as failed, but the test's body still runs.
    explicit Game(const std::string& scene) { EXPECT_TRUE(world.Boot(scene)); }

    // Runs frames until frame `last` (counted from 0) has run.
    void RunThrough(int64_t last) {
        // Does nothing once frame `last` has run, so the calls in a test must go upward: after
        // RunThrough(5), RunThrough(9) runs frames 6 to 9. A press planned for frame 9 has then
        // been handled.
        while (world.clock().frame() < last)
            world.Frame();
    }
    // Names the panels a player would see. A panel switched on under a hidden parent is left out,
    // because the whole hierarchy is asked. The names come in the order of the list below, not in
    // the order of opening, and ElementsAre depends on that: the start menu is named before the
    // settings panel.
    std::vector<std::string> shownPanels() {
        std::vector<std::string> shown;
        for (auto field : {&UIManager::startMenuUI, &UIManager::gameOverUI, &UIManager::winUI, &UIManager::pauseUI,
                           &UIManager::ingameUI, &UIManager::starContainer, &UIManager::settingsPanel}) {
            if ((screens().*field)->activeInHierarchy())
                shown.push_back((screens().*field)->name());
        }
        return shown;
    }
};

TEST(LevelSceneTest, EveryLevelStartsAndRidesWithoutTroubleInTheLog) {
    for (int level = 1; level <= 12; ++level) {
        Game game("Level" + std::to_string(level));
        // The start control is pressed at frame 10 and the finger goes down at 20, then moves 30
        // to the right. It is never lifted, so the rider is still held at full speed when the 120
        // frames are over.
        game.input->Press(10, ButtonNames::StartButton);
        game.input->Down(20, 270, 700);
        game.input->Move(21, 300, 700);
        game.world.RunFrames(120);

        // Nothing but the run's own lines (and the ads coming in): no missing reference, bad mesh, bad collider or
        // lost press.
        for (const std::string& line : game.log->lines()) {
            // A list of what may be logged: a new message anywhere in the start or the ride fails
            // this test until it is added here.
            bool own = line == "Starting game" || line == "Go To next Spline" || line.starts_with("Spawn new enemy ") ||
                       line.starts_with("Current enemy offset: ") || line == "AdMob initialized" ||
                       line == "HandleAdLoaded event received";
            EXPECT_TRUE(own) << "Level" << level << ": " << line;
        }
        // The log belongs to this level's Game, so the counts are not carried over from the level
        // before.
        EXPECT_EQ(game.log->Count("Spawn new enemy "), 1) << level;
        EXPECT_EQ(game.log->Count("Starting game"), 1) << level;
        EXPECT_TRUE(game.controller().isGameStarted) << level;
        // An exact comparison: the speed must have settled at the level's maximum by now, not
        // still be rising towards it.
        EXPECT_EQ(game.rider().follower->followSpeed, Levels()->level(level).maxSpeed) << level;
        EXPECT_GT(game.rider().transform().position().x, Levels()->tuning().rider.startX) << level; // steered right
        EXPECT_GT(game.rider().transform().position().z, 10.0f) << level;
    }
}

TEST(LevelSceneTest, Level1WaitsWithTheRiderOnTheFirstOfTwoChunks) {
    Game game("Level1");
    game.world.RunFrames(2);

    ChunkGenerator& road = game.road();
    // Fatal, because the chunks are read by index 0 and 1 below.
    ASSERT_EQ(road.chunkComputers.size(), 2u);
    LaneRunner& rider = game.rider();
    EXPECT_EQ(rider.follower->spline.get(), road.chunkComputers[0].get());
    EXPECT_TRUE(rider.enabled());
    EXPECT_TRUE(rider.tempImmortal); // its frozen step runs before the game starts
    // The follower stands still although the controller already holds the level's lowest riding
    // speed.
    EXPECT_EQ(rider.follower->followSpeed, 0.0f);
    EXPECT_EQ(game.controller().defaultPlayerSplineSpeed, Levels()->level(1).minSpeed);
    EXPECT_EQ(rider.transform().position(), glm::vec3(Levels()->tuning().rider.startX, 0.0f, 0.0f));
    EXPECT_TRUE(rider.gameObject().CompareTag("Player"));
    EXPECT_TRUE(rider.ImmortalSphere->CompareTag("Shield"));
    EXPECT_EQ(Camera::Main(game.world), rider.MainCamera.get());

    // The second chunk starts where the first one ends.
    glm::vec3 firstEnd = road.chunkComputers[0]->EvaluatePosition(1.0);
    glm::vec3 secondStart = road.chunkComputers[1]->EvaluatePosition(0.0);
    EXPECT_NEAR(glm::distance(firstEnd, secondStart), 0.0f, 1e-3f);

    EXPECT_THAT(game.shownPanels(), ElementsAre("startMenuUI"));
    // Asks for the container's own switch, so it must be off itself and not just hidden by a
    // parent.
    EXPECT_FALSE(game.screens().worldHeartsContainer->activeSelf());
    EXPECT_EQ(game.controller().currentPlayerHealth, 3);
    EXPECT_EQ(game.controller().levelCycleIDText->text, "1");
    EXPECT_EQ(game.screens().coinsMainText->text, "0");
    EXPECT_EQ(game.world.clock().timeScale(), 1.0f);
}

// A level is built with the tuning it is played with, not with values of its own: here one a designer changed.
TEST(LevelSceneTest, TheSceneIsBuiltWithTheDesignersTuning) {
    // A copy, so the changes stay in this test and the shipped tuning is left as it is for the
    // others.
    GameTuning tuning = test::ShippedTuning();
    tuning.rider.startX = -6.5f;
    tuning.rider.maxHealth = 5;
    tuning.camera.fieldOfView = 50.0f;
    tuning.fog = {40.0f, 180.0f};
    tuning.enemies.bombRadius = 0.8f;
    std::string error;
    // The level file is parsed again from its text, this time with the changed tuning; on failure
    // the parser's message is shown.
    std::optional<LevelData> data = LevelData::Parse(test::LevelFile().dump(), "levels.json", tuning, &error);
    ASSERT_TRUE(data) << error;
    World world(1);
    RegisterPlatformServices(world);
    // The parsed data moves into shared ownership here, so `data` must not be read after this
    // line. The scenes have to be registered before Boot can find Level1 by name.
    RegisterScenes(world.scenes(), std::make_shared<const LevelData>(std::move(*data)));
    ASSERT_TRUE(world.Boot("Level1"));
    world.Frame();

    const LaneRunner& rider = *world.Singleton<GameController>()->laneRunner;
    // With the shipped tuning this rider would start at 11 and have 3 health, so -6.5 and 5 can
    // only have come from the changed copy.
    EXPECT_EQ(rider.transform().position().x, -6.5f);
    EXPECT_EQ(world.Singleton<GameController>()->maxPlayerHealth, 5);
    EXPECT_EQ(world.Singleton<UIManager>()->heartImages.size(), 5u);
    EXPECT_EQ(rider.MainCamera->fieldOfView, 50.0f);
    EXPECT_EQ(world.FindFirst<LevelTheme>(true)->fogEnd, 180.0f);
    // The bomb hangs two prefabs deep, from the spawner to the enemy to its bomb, which shows that
    // the tuning reaches prefabs and not just the objects standing in the scene.
    const GameObject* bomb =
        world.Singleton<EnemySpawner>()->enemyPrefabs.front()->GetComponent<Enemy>()->bombPrefab.get();
    EXPECT_EQ(bomb->GetComponent<SphereCollider>()->radius, 0.8f);
}

TEST(LevelSceneTest, ChunkTemplatesAreAsLongAsTheirKindAndJoinLevel) {
    World world(1);
    RegisterPlatformServices(world);
    auto log = std::make_shared<CaptureSink>();
    // The sink has to be in place before the templates are made, as the last check of the test is
    // that making them logged nothing.
    world.log().AddSink(log);
    const LevelSettings& level = Levels()->level(12);
    std::vector<GameObject*> cars = CarTemplates::Make(world, Levels()->tuning(), level);
    std::set<float> lengths;
    for (const ChunkKind& kind : Levels()->chunkKinds()) {
        GameObject* chunk = ChunkTemplates::Make(world, Levels()->tuning(), kind, level, cars);
        auto* path = chunk->GetComponentInChildren<SplinePath>(true);
        ASSERT_NE(path, nullptr) << kind.name;
        EXPECT_EQ(path->transform().parent(), &chunk->transform()) << kind.name; // removal destroys the parent
        // Each kind starts at the origin and ends at height 0 straight ahead, so the kinds can
        // follow one another in any order without a step. A kind 60 long must end at (0, 0, 60).
        EXPECT_NEAR(glm::distance(path->EvaluatePosition(0.0), glm::vec3(0.0f)), 0.0f, 1e-4f) << kind.name;
        EXPECT_NEAR(glm::distance(path->EvaluatePosition(1.0), glm::vec3(0.0f, 0.0f, kind.length)), 0.0f, 1e-3f)
            << kind.name;
        EXPECT_NEAR(path->Evaluate(1.0).direction.y, 0.0f, 0.02f) << kind.name; // level where chunks meet

        auto* collider = chunk->GetComponentInChildren<MeshCollider>(true);
        ASSERT_NE(collider, nullptr) << kind.name;
        // The collider must be as long as the path, or chunks laid end to end would leave a gap or
        // overlap.
        EXPECT_NEAR(collider->bounds().size().z, kind.length, 1e-3f) << kind.name;

        auto* traffic = chunk->GetComponentInChildren<CarSplineSpawner>(true);
        ASSERT_NE(traffic, nullptr) << kind.name;
        EXPECT_FALSE(traffic->enabled()) << kind.name;
        EXPECT_EQ(traffic->carsToSpawn.size(), cars.size());
        EXPECT_EQ(traffic->maxCarsOnSpline, level.maxCarsOnSpline);

        auto* road = chunk->GetComponentInChildren<MeshRenderer>(true);
        ASSERT_NE(road, nullptr) << kind.name;
        EXPECT_EQ(road->mesh.Problem(), "") << kind.name;
        MeshBounds surface = road->mesh.localBounds();
        // Each lane's middle must lie within the road's set edges and also within the mesh as it
        // was really built.
        for (float lane : RoadMesh::LaneCentres()) {
            EXPECT_GT(lane, SceneTuning::kRoadLeft);
            EXPECT_LT(lane, SceneTuning::kRoadRight);
            EXPECT_LT(surface.min.x, lane);
            EXPECT_GT(surface.max.x, lane);
        }
        // A tenth of slack on the height: hills 6 high need a surface more than 5.4 from lowest to
        // highest point. Flat kinds are left out, having no height to reach.
        if (kind.hills > 0) {
            EXPECT_GT(surface.size().y, kind.hillHeight * 0.9f) << kind.name;
        }
        lengths.insert(kind.length);
    }
    // The set drops equal lengths, so this asks for three different ones and not for three kinds.
    EXPECT_GE(lengths.size(), 3u);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log->lines().empty()) << log->lines().front();
}

// True when x is within 0.001 of one of the lanes; an empty list gives false.
bool Near(float x, std::initializer_list<float> lanes) {
    return std::any_of(lanes.begin(), lanes.end(), [x](float lane) { return std::abs(x - lane) < 1e-3f; });
}

// Oncoming cars ride at x -15.15, -6.5 and 2 facing -z, cars with the rider at 11 and 20 facing +z; each leans
// with the road over the hills and rides on it, clear of its edges.
TEST(LevelSceneTest, TrafficRidesTheFiveLanesFacingItsWay) {
    for (int level : {7, 12}) {
        SCOPED_TRACE("Level" + std::to_string(level));
        Game game("Level" + std::to_string(level));
        int oncoming = 0, along = 0, onSlopes = 0;
        // The steps add up: the traffic is looked at after 2, 202 and 402 frames, so both newly
        // placed cars and cars well into their ride are seen.
        for (int frames : {2, 200, 200}) {
            game.world.RunFrames(frames);
            for (SpawnedCar* car : game.world.FindAll<SpawnedCar>()) {
                const SplineFollower& follower = *car->gameObject().GetComponent<SplineFollower>();
                if (follower.percent() <= 0.0 || follower.percent() >= 1.0)
                    continue; // at an end of its path: no longer riding
                // The lane is read from the model's position, but the facing and the lean from the
                // car's root.
                const glm::vec3 body = car->GameModel->transform().position();
                const Transform& root = car->transform();
                const SplinePose road = follower.pose();
                if (follower.direction == SplineFollower::Direction::Backward) {
                    ++oncoming;
                    EXPECT_TRUE(Near(body.x, {-15.15f, -6.5f, 2.0f})) << "oncoming car at x " << body.x;
                    // A limit of 0.9 and not 1, because a car on a slope points partly up or down:
                    // it leaves room for about 25 degrees.
                    EXPECT_LT(root.forward().z, -0.9f) << "faces against the road";
                } else {
                    ++along;
                    EXPECT_TRUE(Near(body.x, {11.0f, 20.0f})) << "car at x " << body.x;
                    EXPECT_GT(root.forward().z, 0.9f) << "faces along the road";
                }
                // For unit vectors this allows less than one degree between the car's up and the
                // road's.
                EXPECT_GT(glm::dot(root.up(), road.up), 0.9999f) << "leans with the road";
                // Measured along the road's up and not along y, so the same limit holds on a slope
                // as on the flat.
                EXPECT_GT(glm::dot(body - root.position(), road.up), 0.5f) << "on the road, not in it";
                const float halfWidth = car->GameModel->GetComponent<BoxCollider>()->size.x / 2;
                EXPECT_GT(body.x - halfWidth, SceneTuning::kRoadLeft + 2.0f) << "clear of the edge";
                EXPECT_LT(body.x + halfWidth, SceneTuning::kRoadRight - 2.0f);
                // Adds 1 when the road climbs or falls by more than about 6 degrees at this car,
                // else 0.
                onSlopes += std::abs(road.direction.y) > 0.1f;
            }
        }
        EXPECT_GT(oncoming, 0);
        EXPECT_GT(along, 0);
        EXPECT_GT(onSlopes, 0) << "some cars were seen on hills";
    }
}

// The rider starts in the lane at 11, the nearer of the two riding the road's way, and its borders take it to
// the middle of either outer lane and no further than the road.
TEST(LevelSceneTest, TheRiderStartsInALaneAndCanReachEveryLane) {
    Game game("Level1");
    game.world.RunFrames(1);
    LaneRunner& rider = game.rider();
    EXPECT_FLOAT_EQ(rider.transform().position().x, 11.0f);
    // The oncoming lanes come first in the list, so their number is also the index of the first
    // lane riding the road's way: after -15.15, -6.5 and 2, index 3 is 11.
    EXPECT_EQ(RoadMesh::LaneCentres()[SceneTuning::kOncomingLanes], 11.0f);
    EXPECT_LE(rider.LeftEdgeBorder, -15.15f);
    EXPECT_GE(rider.RightEdgeBorder, 20.0f);
    EXPECT_GT(rider.LeftEdgeBorder, SceneTuning::kRoadLeft);
    EXPECT_LT(rider.RightEdgeBorder, SceneTuning::kRoadRight);

    game.Start();
    // Both drags start at 270 and end at -130 and 670. The second begins with the rider at the
    // left border, so 400 must be enough to cross the whole road. The border then stops the rider,
    // which is why its exact value can be expected.
    for (float drag : {-400.0f, 400.0f}) {
        game.Press(270.0f);
        game.MoveTo(270.0f + drag);
        game.world.RunFrames(20);
        EXPECT_FLOAT_EQ(game.x(), drag < 0 ? rider.LeftEdgeBorder : rider.RightEdgeBorder);
        game.Release();
    }
}

// Only two chunks are laid at a time, yet at every moment of a long ride the road laid ahead of the camera reaches
// past the end of the fog, so the player never sees the road end or a chunk appear: along the road, and in a
// straight line from the camera to the road's far end.
TEST(LevelSceneTest, TheLaidRoadReachesPastTheFogAtEveryMomentOfALongRide) {
    for (int level : {1, 7, 12}) {
        SCOPED_TRACE("Level" + std::to_string(level));
        test::LevelFixture game(LevelOptions::WithoutTraffic());
        game.OpenLevel(level);
        // With no traffic and no enemies to spawn, the ride depends on the road and the finger
        // alone. The list is emptied after the level is opened, when the spawner exists, and
        // before the game starts.
        game.world.FindFirst<EnemySpawner>(true)->enemyPrefabs.clear();
        const float fogEnd = game.world.FindFirst<LevelTheme>()->fogEnd;
        const Transform& camera = Camera::Main(game.world)->transform();
        game.Start();
        // Start values larger than any real distance, so the first frame replaces both.
        double shortest = 1e9, nearest = 1e9;
        int handOvers = 0;
        // Ends after four hand-overs. The limit of 6000 frames keeps a rider that is stuck from
        // looping forever, and the count of 4 expected below then fails.
        for (int frame = 0; handOvers < 4 && frame < 6000; ++frame) {
            // Each round of 600 frames is 400 held and 200 let go. The input is planned for the
            // coming frame, so it has to be given before Frame() runs.
            if (frame % 600 == 0) // held and let go by turns: fast and slow
                game.input->Down(game.next(), 270, 700);
            if (frame % 600 == 400)
                game.input->Up(game.next());
            const size_t laid = game.road().chunkComputers.size();
            game.world.Frame();
            // The number of chunks was taken just before the frame, so a frame in which the list
            // grew counts as one hand-over.
            handOvers += game.road().chunkComputers.size() > laid;
            const glm::vec3 eye = camera.position();
            const double ahead = game.road().RoadAhead(eye);
            glm::vec3 end = game.road().PointAlongRoad(eye, ahead);
            // Drops the sideways distance, leaving the shortest line from the camera to the road's
            // far end. Any other point across that end is at least as far away.
            end.x = eye.x;
            shortest = std::min(shortest, ahead);
            nearest = std::min(nearest, static_cast<double>(glm::distance(eye, end)));
        }
        EXPECT_EQ(handOvers, 4);
        EXPECT_GT(shortest, fogEnd) << "along the road";
        EXPECT_GT(nearest, fogEnd) << "in a straight line";
    }
}

// Every chunk a level lays gets minCarsOnSpline to maxCarsOnSpline - 1 cars, and the whole range turns up.
TEST(LevelSceneTest, EachLevelsChunksGetItsNumberOfCars) {
    for (const LevelSettings& level : Levels()->levels()) {
        SCOPED_TRACE("Level" + std::to_string(level.level));
        Game game("Level" + std::to_string(level.level));
        game.world.RunFrames(1);
        ChunkGenerator& road = game.road();
        // Forty more chunks of random kinds give each car count in the range a good chance to turn
        // up.
        for (int i = 0; i < 40; ++i)
            road.SpawnChunk(game.world.random().Range(0, static_cast<int>(road.chunks.size())), false, true, false);
        // The new chunks need a frame to put out their cars before these are counted.
        game.world.RunFrames(1);
        std::set<size_t> counts;
        // The cars are looked for from the path's parent, the chunk itself, since they need not
        // lie under the path.
        for (const Ref<SplinePath>& path : road.chunkComputers)
            counts.insert(path->transform().parent()->gameObject().GetComponentsInChildren<SpawnedCar>().size());
        // A set is sorted, so its first entry is the smallest count and its last the largest. With
        // a minimum of 2 and a maximum of 5 these must be 2 and 4.
        EXPECT_EQ(*counts.begin(), size_t(level.minCarsOnSpline));
        EXPECT_EQ(*counts.rbegin(), size_t(level.maxCarsOnSpline - 1));
    }
}

// Counts the road's contacts with its object.
class RoadContacts : public Behaviour {
public:
    int count = 0;

protected:
    void OnContactEnter(const Contact& contact) override {
        // The other object may be null, so it is tested before its name is read. The road is known
        // by the name "Path" alone: renaming that object would leave the count at 0 and the test
        // without force.
        if (contact.otherObject && contact.otherObject->name() == "Path")
            ++count;
    }
};

// The rider rides on its path over the hills; neither its body nor its shield scrapes the road.
TEST(LevelSceneTest, TheRiderRidesClearOfTheRoadOverTheHills) {
    Game game("Level6");
    // The shield is an object of its own, so it gets its own counter. Both are added before the
    // first frame, so no contact goes by uncounted.
    auto* onBody = game.rider().gameObject().AddComponent<RoadContacts>();
    auto* onShield = game.rider().ImmortalSphere->AddComponent<RoadContacts>();
    game.input->Press(5, ButtonNames::StartButton);
    // Holds for 60 frames and lets go for 60: down at 20, up at 80, down again at 140. The last
    // pair is 1700 and 1760, still inside the 1800 frames run.
    for (int frame = 20; frame < 1800; frame += 120) { // hold and let go by turns: the shield comes and goes
        game.input->Down(frame, 270, 700);
        game.input->Up(frame + 60);
    }
    game.world.RunFrames(1800);
    // Shows that the ride really went over several chunks; without it, a rider that never moved
    // would pass with no contacts.
    EXPECT_GE(game.log->Count("Go To next Spline"), 3); // the rider's and the enemy's
    EXPECT_EQ(onBody->count, 0);
    EXPECT_EQ(onShield->count, 0);
}

// Every control is pressed where a player would tap it, and reaches the scene's managers.
TEST(LevelSceneTest, TheControlsReachTheScenesManagers) {
    Game game("Level1");
    ScriptedInput& input = *game.input;
    using Names = ButtonNames;
    // The presses are queued at once, two frames apart, and the test stops between them to look.
    // Their order matters: the switches can be pressed only while the settings panel is open.
    input.Press(5, Names::SettingsButton);
    input.Press(7, Names::SoundSwitch);
    input.Press(9, Names::VibroSwitch);
    input.Press(11, Names::SettingsCloseButton);
    input.Press(13, Names::FacebookButton);
    input.Press(15, Names::TwitterButton);
    input.Press(17, Names::ShopButton);
    game.RunThrough(5);
    EXPECT_THAT(game.shownPanels(), ElementsAre("startMenuUI", "settingsPanel"));
    game.RunThrough(9);
    SettingsManager& settings = *game.world.Singleton<SettingsManager>();
    EXPECT_FALSE(settings.isSoundOn);
    EXPECT_FALSE(settings.isVibrationOn);
    // One press on the sound switch must reach three places: the manager's flag, the volume and
    // the stored setting.
    EXPECT_EQ(game.world.System<AudioSystem>().masterVolume(), 0.0f);
    EXPECT_EQ(game.world.store().Get("sound"), 0);
    game.RunThrough(17);
    EXPECT_THAT(game.shownPanels(), ElementsAre("startMenuUI"));
    // The comparison is of the whole list, so it also shows that the shop control opened no page.
    EXPECT_EQ(game.world.System<Application>().openedUrls(),
              (std::vector<std::string>{game.screens().facebookPageUrl, game.screens().twitterPageUrl}));

    input.Press(20, Names::StartButton);
    input.Press(30, Names::PauseButton);
    game.RunThrough(20);
    EXPECT_TRUE(game.controller().isGameStarted);
    EXPECT_THAT(game.shownPanels(), ElementsAre("ingameUI"));
    game.RunThrough(30);
    EXPECT_THAT(game.shownPanels(), ElementsAre("pauseUI"));
    EXPECT_EQ(game.world.clock().timeScale(), 0.0f);
    EXPECT_TRUE(game.rider().isStunned);

    // Frames go on being counted while the time scale is 0, so these presses still arrive during
    // the pause.
    input.Press(35, Names::ResumeButton);
    // Paused again before the restart, so the time scale is 0 when it is pressed, and the 1 found
    // afterwards shows that the restart set time running.
    input.Press(40, Names::PauseButton);
    input.Press(45, Names::RestartButton);
    game.RunThrough(35);
    EXPECT_THAT(game.shownPanels(), ElementsAre("ingameUI"));
    EXPECT_EQ(game.world.clock().timeScale(), 1.0f);
    EXPECT_FALSE(game.rider().isStunned);

    // A restart from the pause screen opens the level afresh, with time running.
    game.RunThrough(48);
    EXPECT_EQ(game.world.activeSceneName(), "Level1");
    EXPECT_FALSE(game.controller().isGameStarted);
    EXPECT_THAT(game.shownPanels(), ElementsAre("startMenuUI"));
    EXPECT_EQ(game.world.clock().timeScale(), 1.0f);
    EXPECT_FALSE(game.log->Contains("no such control"));
    EXPECT_FALSE(game.log->Contains("No "));
}

// The settings panel lies over the start screen, and the start control under it cannot be pressed while it is
// open; it is part of the start screen all the same: starting the game takes it away with its switches.
TEST(LevelSceneTest, TheSettingsPanelCoversTheStartControlAndLeavesWithTheStartScreen) {
    Game game("Level1");
    game.input->Press(5, ButtonNames::SettingsButton);
    game.input->Press(10, ButtonNames::StartButton);
    game.input->Press(15, ButtonNames::SoundSwitch);
    // Stops between two presses: the one on the start control at 10 has been tried, the one on the
    // sound switch at 15 is still to come.
    game.RunThrough(12);
    ASSERT_THAT(game.shownPanels(), ElementsAre("startMenuUI", "settingsPanel"));
    EXPECT_FALSE(game.controller().isGameStarted) << "the panel took the press";
    // Called directly, as the panel covers the control. The press at 15 then finds no switch, so
    // nothing is written under "sound".
    game.controller().StartGame();
    game.RunThrough(20);
    EXPECT_THAT(game.shownPanels(), ElementsAre("ingameUI"));
    EXPECT_THAT(game.world.System<UISystem>().PressableButtonNames(), ElementsAre(ButtonNames::PauseButton));
    EXPECT_FALSE(game.world.store().Has("sound")) << "the sound switch is gone with its panel";
    EXPECT_TRUE(game.world.Singleton<SettingsManager>()->isSoundOn);
}

TEST(LevelSceneTest, BootKeepsTheLoaderAnalyticsAndMusicAndOpensTheFirstLevel) {
    ::setenv("LANERIDER_AF_DEV_KEY", "s3cret-dev-key", 1);
    // The key must be read while the scene is being built, as the variable is removed before any
    // frame runs. Removing it also keeps it out of later tests.
    Game game("Boot");
    ::unsetenv("LANERIDER_AF_DEV_KEY");
    // At most ten frames to leave the boot scene, so a load that never comes fails the check below
    // rather than hanging.
    for (int i = 0; i < 10 && game.world.activeSceneName() == "Boot"; ++i)
        game.world.Frame();
    game.world.RunFrames(2);

    EXPECT_EQ(game.world.activeSceneName(), "Level1");
    // These objects were made by the boot scene and are looked for with Level1 open, so they must
    // have outlived the change of scene.
    for (const char* kept : {"SceneLoader", "Analytics", "Music"})
        EXPECT_NE(game.world.FindObject(kept), nullptr) << kept;
    EXPECT_TRUE(game.world.System<AttributionSdk>().hasDevKey());
    EXPECT_FALSE(game.log->Contains("s3cret"));
    auto* music = game.world.FindObject("Music")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_GT(music->clip->length(), 2.0);
}

TEST(LevelSceneTest, TheGameRegistersTheBootSceneTwelveLevelsAndTheRunnerScenes) {
    SceneRegistry scenes;
    RegisterScenes(scenes);
    std::vector<std::string> expected{"Boot", "RunnerSplash", "StartScreen", "RunnerDemo", "TreadmillDemo"};
    for (int level = 1; level <= 12; ++level)
        expected.push_back("Level" + std::to_string(level));
    std::vector<std::string> names = scenes.names();
    // Both lists are sorted, so the order of registration does not matter. Comparing whole lists
    // also catches an extra scene or one registered twice.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace lr
