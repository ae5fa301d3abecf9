#pragma once

// The game's own scenes for tests: the boot scene and the twelve level scenes, built by the game's scene builders
// from the game's level file, in a world with a log, scripted input and a sound backend that the test reads. A
// test changes only what a designer could: the seed, the level data, or designer values of a level scene once it
// is built and before any of its objects wakes.

#include "level/GameController.h"
#include "level/PrefsKeys.h"
#include "level/SceneLoader.h"
#include "level/UIManager.h"
#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/NullAudioBackend.h"
#include "platform/sdk/HapticsSdk.h"
#include "platform/spline/SplineFollower.h"
#include "player/LaneRunner.h"
#include "road/ChunkGenerator.h"
#include "scenes/LevelData.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneCatalog.h"
#include "support/ShippedTuning.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lr::test {

// The game's level file as JSON, read once.
inline const nlohmann::json& LevelFile() {
    static const nlohmann::json file = [] {
        std::string error;
        std::optional<std::filesystem::path> path = LevelData::Locate(&error);
        EXPECT_TRUE(path) << error;
        std::ifstream in(path ? *path : std::filesystem::path());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }();
    return file;
}

// The game's level data, or that data after `edit` changed the file. An edit the level checks refuse fails the
// test and gives the game's own data.
inline std::shared_ptr<const LevelData> Levels(const std::function<void(nlohmann::json&)>& edit = {}) {
    static const std::shared_ptr<const LevelData> game = [] {
        std::string error;
        std::optional<LevelData> data = LevelData::Parse(LevelFile().dump(), "levels.json", ShippedTuning(), &error);
        EXPECT_TRUE(data) << error;
        return std::make_shared<const LevelData>(data ? std::move(*data) : LevelData{});
    }();
    if (!edit)
        return game;
    nlohmann::json file = LevelFile();
    edit(file);
    std::string error;
    std::optional<LevelData> data = LevelData::Parse(file.dump(), "levels.json", ShippedTuning(), &error);
    EXPECT_TRUE(data) << "the edited level file: " << error;
    return data ? std::make_shared<const LevelData>(std::move(*data)) : game;
}

struct LevelOptions {
    uint64_t seed = 7;
    bool traffic = true;                         // false: every chunk is laid without cars
    std::function<void(nlohmann::json&)> levels; // edits to the level file
    std::function<void(World&)> scene;           // designer edits to a level scene just built

    static LevelOptions WithoutTraffic() {
        LevelOptions options;
        options.traffic = false;
        return options;
    }
    static LevelOptions EditedScene(std::function<void(World&)> edit) {
        LevelOptions options;
        options.scene = std::move(edit);
        return options;
    }
};

class LevelFixture {
public:
    explicit LevelFixture(LevelOptions options = {}) : world(options.seed) {
        RegisterPlatformServices(world);
        world.log().AddSink(log);
        world.SetInputSource(input);
        world.System<AudioSystem>().SetBackend(audio);
        world.System<HapticsSdk>().isMobilePlatform = true; // so that every vibration kind is recorded

        auto edit = options.levels;
        if (!options.traffic) {
            edit = [edit](nlohmann::json& file) {
                if (edit)
                    edit(file);
                for (nlohmann::json& level : file["levels"])
                    level["minCarsOnSpline"] = level["maxCarsOnSpline"] = 0;
            };
        }
        data = Levels(edit);
        RegisterScenes(world.scenes(), data);
        if (options.scene) {
            for (const LevelSettings& level : data->levels()) {
                world.scenes().Register(SceneLoader::LevelSceneName(level.level),
                                        [levels = data, number = level.level, tune = options.scene](World& w) {
                                            LevelScene::Build(w, *levels, number);
                                            tune(w);
                                        });
            }
        }
    }

    // Opens a level scene straight away and runs its first frame, in which the level run is prepared.
    void OpenLevel(int level) {
        EXPECT_TRUE(world.Boot(SceneLoader::LevelSceneName(level)));
        world.Frame();
    }
    // Launches as the game does: the boot scene loads the stored level. Returns once that level has run its first
    // frame.
    void Launch() {
        EXPECT_TRUE(world.Boot("Boot"));
        for (int frames = 0; frames < 10 && world.activeSceneName() == "Boot"; ++frames)
            world.Frame();
        world.Frame();
    }
    // The start control, and one frame of the run.
    void Start() {
        controller().StartGame();
        world.Frame();
    }

    GameController& controller() { return *world.Singleton<GameController>(); }
    UIManager& screens() { return *world.Singleton<UIManager>(); }
    LaneRunner& rider() { return *world.Singleton<LaneRunner>(); }
    SplineFollower& follower() { return *rider().follower; }
    ChunkGenerator& road() { return *world.Singleton<ChunkGenerator>(); }
    GameObject& panel(Ref<GameObject> UIManager::*field) { return *(screens().*field); }
    const LevelSettings& level() { return data->level(LevelNumberOfScene()); }

    // --- Input, one frame each -----------------------------------------------------------------------------
    int64_t next() const { return world.clock().frame() + 1; }
    // Holds mouse button `button` down at x.
    void Press(float x, int button = 0) {
        input->Down(next(), x, 500.0f, button);
        world.Frame();
    }
    void MoveTo(float x) {
        input->Move(next(), x, 500.0f);
        world.Frame();
    }
    void Release(int button = 0) {
        input->Up(next(), button);
        world.Frame();
    }

    float x() { return rider().transform().position().x; }

    int Haptics(HapticKind kind) {
        const auto& requests = world.System<HapticsSdk>().requests();
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [&](const HapticsSdk::Request& r) { return r.kind == kind; }));
    }
    int pops() { return Haptics(HapticKind::Pop); }

    // The analytics events the log shows, in order.
    std::vector<std::string> SentEvents() const {
        const std::string prefix = "Event name: ";
        std::vector<std::string> events;
        for (const std::string& line : log->lines())
            if (line.rfind(prefix, 0) == 0)
                events.push_back(line.substr(prefix.size()));
        return events;
    }

    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    std::shared_ptr<NullAudioBackend> audio = std::make_shared<NullAudioBackend>();
    std::shared_ptr<const LevelData> data;
    World world;

private:
    int LevelNumberOfScene() const {
        const std::string& name = world.activeSceneName();
        const std::string prefix = "Level";
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << "not a level scene: " << name;
        return name.rfind(prefix, 0) == 0 ? std::stoi(name.substr(prefix.size())) : 1;
    }
};

inline float Scale(const Component& component) {
    return component.transform().localScale().x;
}

} // namespace lr::test
