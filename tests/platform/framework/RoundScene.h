#pragma once

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/GameEvents.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/InterfaceManager.h"
#include "platform/framework/LevelManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

#include <memory>
#include <string>
#include <vector>

namespace lr::test {

// A small runner round for tests: a game manager, an interface manager with its fader, countdown, game-over
// screen and the control overlays below "Canvas", and a level manager of type `Manager`, each on its own object.
// `Build()` runs the scene's creation steps; the first frame runs their scene-start steps. The scene is
// registered as "Round", with an empty "StartScreen" beside it, so that scene loads can be watched.
struct RoundScene {
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    World world;
    GameManager* game = nullptr;
    InterfaceManager* screen = nullptr;
    LevelManager* level = nullptr;
    std::vector<std::string> events; // game events in the order sent

    explicit RoundScene(uint64_t seed = 5) : world(seed) {
        RegisterFrameworkServices(world);
        world.log().AddSink(log);
        world.scenes().Register("StartScreen", [](World& w) { w.CreateObject("Title"); });
    }

    // Builds the round through `setUp`, which may set the level manager's designer values before it is created.
    template <class Manager = LevelManager, class SetUp> Manager* Build(SetUp setUp) {
        world.scenes().Register("Round", [this, setUp](World& w) {
            game = w.CreateObject("GameManager")->AddComponent<GameManager>();
            screen = MakeInterface(w);
            auto* made = w.CreateObject("LevelManager")->AddComponent<Manager>();
            level = made;
            setUp(*made);
        });
        world.Boot("Round");
        for (const char* name : {"PlayableCharactersInstantiated", "GameStart", "LifeLost", "GameOver"}) {
            std::string event = name;
            world.System<GameEvents>().Event(event).Connect(*game,
                                                            [this, event](GameManager&) { events.push_back(event); });
        }
        return static_cast<Manager*>(level);
    }
    template <class Manager = LevelManager> Manager* Build() {
        return Build<Manager>([](Manager&) {});
    }

    static InterfaceManager* MakeInterface(World& w) {
        GameObject* ui = w.CreateObject("UI");
        auto* manager = ui->AddComponent<InterfaceManager>();
        GameObject* canvas = w.CreateObject("Canvas", &ui->transform());
        canvas->AddComponent<Canvas>();
        auto element = [&](const char* name, bool shown) {
            GameObject* object = w.CreateObject(name, &canvas->transform());
            object->AddComponent<UIRect>(UIRect::Stretched());
            object->SetActive(shown);
            return object;
        };
        manager->Fader = element("Fader", true)->AddComponent<Image>("", glm::vec4(0, 0, 0, 1));
        GameObject* countdown = element("Countdown", false);
        manager->CountdownDisplay = countdown;
        GameObject* number = w.CreateObject("CountdownText", &countdown->transform());
        number->AddComponent<UIRect>(UIRect::Stretched());
        manager->CountdownText = number->AddComponent<Text>("");
        manager->GameOverScreen = element("GameOver", false);
        for (const char* overlay : {"MainActionButton", "LeftRight", "SwipeZone"})
            element(overlay, false);
        return manager;
    }

    GameObject* OverlayAt(const char* path) const { return screen->Overlay(path); }
};

} // namespace lr::test
