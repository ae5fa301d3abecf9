#pragma once

// The runner module's scenes for tests, built by the game's own scene builders in a world with a log, scripted
// input and a sound backend that the test reads.

#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/InterfaceManager.h"
#include "platform/framework/LevelManager.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/NullAudioBackend.h"
#include "runner/Jumper.h"
#include "scenes/SceneCatalog.h"
#include "support/LevelFixture.h"

#include <memory>
#include <string>

namespace lr::test {

class RunnerFixture {
public:
    static constexpr int kFramesPerSecond = 60;

    explicit RunnerFixture(uint64_t seed = 11) : world(seed) {
        RegisterPlatformServices(world);
        world.log().AddSink(log);
        world.SetInputSource(input);
        world.System<AudioSystem>().SetBackend(audio);
        RegisterScenes(world.scenes(), Levels());
    }

    // Opens a scene as --scene does, and runs its first frame.
    void Open(const std::string& scene) {
        EXPECT_TRUE(world.Boot(scene));
        world.Frame();
    }
    void RunSeconds(float seconds) { world.RunFrames(static_cast<int>(seconds * kFramesPerSecond)); }
    // Runs frames until `done` holds or `seconds` have passed; whether it held.
    template <class Done> bool RunUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
            if (done())
                return true;
            world.Frame();
        }
        return done();
    }
    // The main action (Space or Enter) on the next frame, and that frame.
    void MainAction() {
        input->Key(world.clock().frame() + 1, "MainAction");
        world.Frame();
    }
    void Press(const std::string& control) {
        input->Press(world.clock().frame() + 1, control);
        world.Frame();
    }

    LevelManager* level() { return world.Singleton<LevelManager>(); }
    GameManager* game() { return world.Singleton<GameManager>(); }
    InterfaceManager* screen() { return world.Singleton<InterfaceManager>(); }
    Runner::Jumper* jumper() { return world.FindFirst<Runner::Jumper>(); }
    GameStatus status() { return game() ? game()->status() : GameStatus::BeforeGameStart; }

    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    std::shared_ptr<NullAudioBackend> audio = std::make_shared<NullAudioBackend>();
    World world;
};

} // namespace lr::test
