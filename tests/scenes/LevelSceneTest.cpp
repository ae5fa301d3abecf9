#include "scenes/LevelScene.h"

#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/Camera.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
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

using test::Levels;

// The game's scenes, with scene `scene` built and none of its frames run yet.
struct Game : test::LevelFixture {
    explicit Game(const std::string& scene) { EXPECT_TRUE(world.Boot(scene)); }

    // Runs frames until frame `last` (counted from 0) has run.
    void RunThrough(int64_t last) {
        while (world.clock().frame() < last)
            world.Frame();
    }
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
        game.input->Press(10, ButtonNames::StartButton);
        game.input->Down(20, 270, 700);
        game.input->Move(21, 300, 700);
        game.world.RunFrames(120);

        // Nothing but the run's own lines: no missing reference, bad mesh, bad collider or lost press.
        for (const std::string& line : game.log->lines())
            EXPECT_TRUE(line == "Starting game" || line == "Go To next Spline") << "Level" << level << ": " << line;
        EXPECT_EQ(game.log->Count("Starting game"), 1) << level;
        EXPECT_TRUE(game.controller().isGameStarted) << level;
        EXPECT_EQ(game.rider().follower->followSpeed, Levels()->level(level).maxSpeed) << level;
        EXPECT_GT(game.rider().transform().position().x, SceneTuning::kRiderStartX) << level; // steered right
        EXPECT_GT(game.rider().transform().position().z, 10.0f) << level;
    }
}

TEST(LevelSceneTest, Level1WaitsWithTheRiderOnTheFirstOfTwoChunks) {
    Game game("Level1");
    game.world.RunFrames(2);

    ChunkGenerator& road = game.road();
    ASSERT_EQ(road.chunkComputers.size(), 2u);
    LaneRunner& rider = game.rider();
    EXPECT_EQ(rider.follower->spline.get(), road.chunkComputers[0].get());
    EXPECT_TRUE(rider.enabled());
    EXPECT_TRUE(rider.tempImmortal); // its frozen step runs before the game starts
    EXPECT_EQ(rider.follower->followSpeed, 0.0f);
    EXPECT_EQ(game.controller().defaultPlayerSplineSpeed, Levels()->level(1).minSpeed);
    EXPECT_EQ(rider.transform().position(), glm::vec3(SceneTuning::kRiderStartX, 0.0f, 0.0f));
    EXPECT_TRUE(rider.gameObject().CompareTag("Player"));
    EXPECT_TRUE(rider.ImmortalSphere->CompareTag("Shield"));
    EXPECT_EQ(Camera::Main(game.world), rider.MainCamera.get());

    // The second chunk starts where the first one ends.
    glm::vec3 firstEnd = road.chunkComputers[0]->EvaluatePosition(1.0);
    glm::vec3 secondStart = road.chunkComputers[1]->EvaluatePosition(0.0);
    EXPECT_NEAR(glm::distance(firstEnd, secondStart), 0.0f, 1e-3f);

    EXPECT_THAT(game.shownPanels(), ElementsAre("startMenuUI"));
    EXPECT_FALSE(game.screens().worldHeartsContainer->activeSelf());
    EXPECT_EQ(game.controller().currentPlayerHealth, 3);
    EXPECT_EQ(game.controller().levelCycleIDText->text, "1");
    EXPECT_EQ(game.screens().coinsMainText->text, "0");
    EXPECT_EQ(game.world.clock().timeScale(), 1.0f);
}

TEST(LevelSceneTest, ChunkTemplatesAreAsLongAsTheirKindAndJoinLevel) {
    World world(1);
    auto log = std::make_shared<CaptureSink>();
    world.log().AddSink(log);
    const LevelSettings& level = Levels()->level(12);
    std::vector<GameObject*> cars = CarTemplates::Make(world, level);
    std::set<float> lengths;
    for (const ChunkKind& kind : Levels()->chunkKinds()) {
        GameObject* chunk = ChunkTemplates::Make(world, kind, level, cars);
        auto* path = chunk->GetComponentInChildren<SplinePath>(true);
        ASSERT_NE(path, nullptr) << kind.name;
        EXPECT_EQ(path->transform().parent(), &chunk->transform()) << kind.name; // removal destroys the parent
        EXPECT_NEAR(glm::distance(path->EvaluatePosition(0.0), glm::vec3(0.0f)), 0.0f, 1e-4f) << kind.name;
        EXPECT_NEAR(glm::distance(path->EvaluatePosition(1.0), glm::vec3(0.0f, 0.0f, kind.length)), 0.0f, 1e-3f)
            << kind.name;
        EXPECT_NEAR(path->Evaluate(1.0).direction.y, 0.0f, 0.02f) << kind.name; // level where chunks meet

        auto* collider = chunk->GetComponentInChildren<MeshCollider>(true);
        ASSERT_NE(collider, nullptr) << kind.name;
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
        for (float lane : traffic->carSpawnOffsets) {
            EXPECT_GT(lane, SceneTuning::kRoadLeft);
            EXPECT_LT(lane, SceneTuning::kRoadRight);
            EXPECT_LT(surface.min.x, lane);
            EXPECT_GT(surface.max.x, lane);
        }
        if (kind.hills > 0) {
            EXPECT_GT(surface.size().y, kind.hillHeight * 0.9f) << kind.name;
        }
        lengths.insert(kind.length);
    }
    EXPECT_GE(lengths.size(), 3u);
    EXPECT_TRUE(log->lines().empty()) << log->lines().front();
}

TEST(LevelSceneTest, TrafficRidesInItsLanesOnTheRoad) {
    Game game("Level12");
    const std::array<float, 5> lanes = CarSplineSpawner().carSpawnOffsets;
    for (int check : {2, 400}) {
        game.world.RunFrames(check);
        std::vector<SpawnedCar*> cars = game.world.FindAll<SpawnedCar>();
        ASSERT_FALSE(cars.empty());
        for (SpawnedCar* car : cars) {
            float offset = car->GameModel->transform().position().x - car->transform().position().x;
            EXPECT_NEAR(offset, car->currentOffset, 1e-3f);
            EXPECT_NE(std::find(lanes.begin(), lanes.end(), car->currentOffset), lanes.end());
            float x = car->GameModel->transform().position().x;
            EXPECT_GT(x - SceneTuning::kCarSize.x / 2, SceneTuning::kRoadLeft);
            EXPECT_LT(x + SceneTuning::kCarSize.x / 2, SceneTuning::kRoadRight);
            auto* follower = car->gameObject().GetComponent<SplineFollower>();
            bool oncoming =
                car->currentOffset == lanes[0] || car->currentOffset == lanes[1] || car->currentOffset == lanes[2];
            EXPECT_EQ(follower->direction == SplineFollower::Direction::Backward, oncoming);
            EXPECT_GT(follower->followSpeed, 0.0f);
        }
    }
}

// Counts the road's contacts with its object.
class RoadContacts : public Behaviour {
public:
    int count = 0;

protected:
    void OnContactEnter(const Contact& contact) override {
        if (contact.otherObject && contact.otherObject->name() == "Path")
            ++count;
    }
};

// The rider rides on its path over the hills; neither its body nor its shield scrapes the road.
TEST(LevelSceneTest, TheRiderRidesClearOfTheRoadOverTheHills) {
    Game game("Level6");
    auto* onBody = game.rider().gameObject().AddComponent<RoadContacts>();
    auto* onShield = game.rider().ImmortalSphere->AddComponent<RoadContacts>();
    game.input->Press(5, ButtonNames::StartButton);
    for (int frame = 20; frame < 900; frame += 120) { // hold and let go by turns: the shield comes and goes
        game.input->Down(frame, 270, 700);
        game.input->Up(frame + 60);
    }
    game.world.RunFrames(900);
    EXPECT_GE(game.log->Count("Go To next Spline"), 3);
    EXPECT_EQ(onBody->count, 0);
    EXPECT_EQ(onShield->count, 0);
}

// Every control is pressed where a player would tap it, and reaches the scene's managers.
TEST(LevelSceneTest, TheControlsReachTheScenesManagers) {
    Game game("Level1");
    ScriptedInput& input = *game.input;
    using Names = ButtonNames;
    input.Press(5, Names::SettingsButton);
    input.Press(7, Names::SoundSwitch);
    input.Press(9, Names::VibroSwitch);
    input.Press(11, Names::SettingsButton);
    input.Press(13, Names::FacebookButton);
    input.Press(15, Names::TwitterButton);
    input.Press(17, Names::ShopButton);
    game.RunThrough(5);
    EXPECT_THAT(game.shownPanels(), ElementsAre("startMenuUI", "settingsPanel"));
    game.RunThrough(9);
    SettingsManager& settings = *game.world.Singleton<SettingsManager>();
    EXPECT_FALSE(settings.isSoundOn);
    EXPECT_FALSE(settings.isVibrationOn);
    EXPECT_EQ(game.world.System<AudioSystem>().masterVolume(), 0.0f);
    EXPECT_EQ(game.world.store().Get("sound"), 0);
    game.RunThrough(17);
    EXPECT_THAT(game.shownPanels(), ElementsAre("startMenuUI"));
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

    input.Press(35, Names::ResumeButton);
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

// On each screen, the controls a player can tap lie inside the window and apart from each other.
TEST(LevelSceneTest, EachScreensControlsAreOnScreenAndApart) {
    Game game("Level1");
    game.world.RunFrames(1);
    UIManager& screens = game.screens();
    const std::vector<std::vector<Ref<GameObject> UIManager::*>> layouts = {
        {&UIManager::startMenuUI}, {&UIManager::startMenuUI, &UIManager::settingsPanel},
        {&UIManager::ingameUI},    {&UIManager::pauseUI},
        {&UIManager::gameOverUI},  {&UIManager::winUI},
    };
    std::set<std::string> seen;
    for (const auto& layout : layouts) {
        for (auto field : {&UIManager::startMenuUI, &UIManager::gameOverUI, &UIManager::winUI, &UIManager::pauseUI,
                           &UIManager::ingameUI, &UIManager::starContainer, &UIManager::settingsPanel})
            (screens.*field)->SetActive(std::find(layout.begin(), layout.end(), field) != layout.end());
        const UISystem& ui = game.world.System<UISystem>();
        std::vector<Button*> buttons = ui.ShownButtons();
        ASSERT_FALSE(buttons.empty());
        for (size_t i = 0; i < buttons.size(); ++i) {
            ScreenRect rect = buttons[i]->gameObject().GetComponent<UIRect>()->screenRect();
            EXPECT_GE(rect.min.x, 0.0f) << buttons[i]->controlName();
            EXPECT_GE(rect.min.y, 0.0f) << buttons[i]->controlName();
            EXPECT_LE(rect.max.x, 540.0f) << buttons[i]->controlName();
            EXPECT_LE(rect.max.y, 960.0f) << buttons[i]->controlName();
            EXPECT_EQ(ui.ButtonAt(rect.center()), buttons[i]) << buttons[i]->controlName();
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                ScreenRect other = buttons[j]->gameObject().GetComponent<UIRect>()->screenRect();
                bool apart = rect.max.x <= other.min.x || other.max.x <= rect.min.x || rect.max.y <= other.min.y ||
                             other.max.y <= rect.min.y;
                EXPECT_TRUE(apart) << buttons[i]->controlName() << " overlaps " << buttons[j]->controlName();
            }
            seen.insert(buttons[i]->controlName());
        }
    }
    for (const char* name : ButtonNames::all)
        EXPECT_TRUE(seen.count(name)) << name;
}

TEST(LevelSceneTest, BootKeepsTheLoaderAnalyticsAndMusicAndOpensTheFirstLevel) {
    ::setenv("LANERIDER_AF_DEV_KEY", "s3cret-dev-key", 1);
    Game game("Boot");
    ::unsetenv("LANERIDER_AF_DEV_KEY");
    for (int i = 0; i < 10 && game.world.activeSceneName() == "Boot"; ++i)
        game.world.Frame();
    game.world.RunFrames(2);

    EXPECT_EQ(game.world.activeSceneName(), "Level1");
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

TEST(LevelSceneTest, TheGameRegistersTheBootSceneAndTwelveLevels) {
    SceneRegistry scenes;
    RegisterScenes(scenes);
    std::vector<std::string> expected{"Boot"};
    for (int level = 1; level <= 12; ++level)
        expected.push_back("Level" + std::to_string(level));
    std::vector<std::string> names = scenes.names();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace lr
