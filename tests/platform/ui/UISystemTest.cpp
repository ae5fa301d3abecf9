#include "platform/ui/UISystem.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// A canvas with buttons; each button counts its clicks.
struct Screen {
    World world{1};
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    GameObject* canvas = nullptr;
    std::map<std::string, int> clicks;

    Screen() {
        world.Register<UISystem>();
        world.SetInputSource(script);
        world.log().AddSink(log);
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    Button* AddButton(const std::string& name, glm::vec2 centre, glm::vec2 size, Transform* parent = nullptr) {
        GameObject* object = world.CreateObject(name + "Object", parent ? parent : &canvas->transform());
        object->AddComponent<UIRect>(glm::vec2(0.0f), centre, size);
        auto* button = object->AddComponent<Button>(name);
        button->onClick.Connect(*button, [this, name](Button&) { ++clicks[name]; });
        return button;
    }
};

TEST(UISystemTest, PressByNameClicksTheButtonOnce) {
    Screen screen;
    screen.AddButton(ButtonNames::StartButton, {270, 700}, {200, 80});
    screen.script->Press(1, ButtonNames::StartButton);
    screen.world.RunFrames(4);
    EXPECT_EQ(screen.clicks[ButtonNames::StartButton], 1);
    EXPECT_EQ(screen.world.System<UISystem>().Locate(ButtonNames::StartButton), glm::vec2(270, 700));
}

TEST(UISystemTest, HiddenOrRefusingButtonsCannotBePressed) {
    struct Case {
        const char* what;
        std::function<void(Screen&, Button&)> hide;
        bool located; // the press finds the control on screen, but the click does nothing
    };
    const Case cases[] = {
        {"object inactive", [](Screen&, Button& b) { b.gameObject().SetActive(false); }, false},
        {"parent panel inactive", [](Screen&, Button& b) { b.transform().parent()->gameObject().SetActive(false); },
         false},
        {"canvas inactive", [](Screen& s, Button&) { s.canvas->SetActive(false); }, false},
        {"component disabled", [](Screen&, Button& b) { b.SetEnabled(false); }, false},
        {"not interactable", [](Screen&, Button& b) { b.interactable = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        GameObject* panel = screen.world.CreateObject("Panel", &screen.canvas->transform());
        panel->AddComponent<UIRect>(UIRect::Stretched());
        Button* button = screen.AddButton(ButtonNames::PauseButton, {500, 40}, {60, 60}, &panel->transform());
        c.hide(screen, *button);
        screen.script->Press(1, ButtonNames::PauseButton);
        screen.script->Down(2, 500, 40);
        screen.script->Up(3);
        screen.world.RunFrames(5);
        EXPECT_EQ(screen.clicks[ButtonNames::PauseButton], 0);
        EXPECT_EQ(screen.log->Contains("no such control is shown"), !c.located);
        EXPECT_TRUE(screen.world.System<UISystem>().PressableButtonNames().empty());
    }
}

TEST(UISystemTest, TheTopmostOfOverlappingButtonsTakesTheClick) {
    Screen screen;
    screen.AddButton("Below", {270, 480}, {300, 300});
    Button* above = screen.AddButton("Above", {300, 480}, {100, 100});
    screen.script->Down(1, 300, 480); // inside both
    screen.script->Up(2);
    screen.script->Down(3, 150, 480); // inside the lower one only
    screen.script->Up(3);
    screen.world.RunFrames(4);
    EXPECT_EQ(screen.clicks["Above"], 1);
    EXPECT_EQ(screen.clicks["Below"], 1);

    // Not interactable, the upper one lets the click through to the one below.
    above->interactable = false;
    screen.script->Down(5, 300, 480);
    screen.script->Up(5);
    screen.world.RunFrames(3);
    EXPECT_EQ(screen.clicks["Above"], 1);
    EXPECT_EQ(screen.clicks["Below"], 2);
    EXPECT_EQ(screen.world.System<UISystem>().PressableButtonNames(), std::vector<std::string>{"Below"});
}

// A panel over a screen takes the presses that land on it: the control under it cannot be clicked there, even
// pressed by name, while one drawn over the panel can. Hidden, or not blocking, the panel lets them through.
TEST(UISystemTest, AnImageThatBlocksThePointerTakesTheClicksFromTheButtonsBelowIt) {
    Screen screen;
    screen.AddButton(ButtonNames::StartButton, {270, 480}, {400, 300});
    GameObject* panel = screen.world.CreateObject("Panel", &screen.canvas->transform());
    panel->AddComponent<UIRect>(glm::vec2(0.0f), glm::vec2(270, 480), glm::vec2(300, 200));
    auto* backdrop = panel->AddComponent<Image>("", glm::vec4(0, 0, 0, 1));
    backdrop->blocksPointer = true;
    screen.AddButton("Close", {260, 40}, {40, 40}, &panel->transform()); // at (380, 420) on the window
    auto tap = [&](glm::vec2 at) {
        screen.script->Down(screen.world.clock().frame() + 1, at.x, at.y);
        screen.script->Up(screen.world.clock().frame() + 2);
        screen.world.RunFrames(3);
    };
    tap({270, 480}); // on the panel
    screen.script->Press(screen.world.clock().frame() + 1, ButtonNames::StartButton);
    screen.world.RunFrames(3);
    tap({100, 480}); // beside it, still on the control
    tap({380, 420}); // on the control over the panel
    EXPECT_EQ(screen.clicks[ButtonNames::StartButton], 1);
    EXPECT_EQ(screen.clicks["Close"], 1);

    backdrop->blocksPointer = false;
    tap({270, 480});
    panel->SetActive(false);
    backdrop->blocksPointer = true;
    tap({270, 480});
    EXPECT_EQ(screen.clicks[ButtonNames::StartButton], 3);
}

// A layer over the whole screen (a full-screen ad) takes every click and every press away from the canvases under
// it, whatever their order of creation, and gives them back when it goes.
TEST(UISystemTest, ALayerThatBlocksTheInputBelowTakesTheClicksOfTheCanvasesUnderIt) {
    Screen screen;
    screen.AddButton("Below", {270, 480}, {300, 300});
    GameObject* layer = screen.world.CreateObject("Layer");
    auto* cover = layer->AddComponent<Canvas>();
    cover->sortOrder = 10;
    cover->blocksInputBelow = true;
    screen.AddButton("Close", {500, 40}, {60, 60}, &layer->transform());
    GameObject* under = screen.world.CreateObject("LaterButLower"); // made later, drawn under the layer all the same
    under->AddComponent<Canvas>()->sortOrder = 5;
    screen.AddButton("Lower", {270, 900}, {200, 80}, &under->transform());

    const UISystem& ui = screen.world.System<UISystem>();
    EXPECT_EQ(ui.PressableButtonNames(), std::vector<std::string>{"Close"});
    screen.script->Down(1, 270, 480);
    screen.script->Up(1);
    screen.script->Press(2, "Lower");
    screen.script->Press(3, "Close");
    screen.world.RunFrames(4);
    EXPECT_EQ(screen.clicks["Below"], 0);
    EXPECT_EQ(screen.clicks["Lower"], 0);
    EXPECT_EQ(screen.clicks["Close"], 1);
    EXPECT_TRUE(screen.log->Contains("Press Lower: no such control is shown"));

    layer->SetActive(false);
    EXPECT_EQ(ui.PressableButtonNames(), (std::vector<std::string>{"Below", "Lower"}));
    screen.script->Down(5, 270, 480);
    screen.script->Up(5);
    screen.world.RunFrames(2);
    EXPECT_EQ(screen.clicks["Below"], 1);
}

TEST(UISystemTest, AClickNeedsDownAndUpOverTheSameButton) {
    Screen screen;
    screen.AddButton(ButtonNames::ShopButton, {100, 100}, {100, 100});
    screen.AddButton(ButtonNames::SettingsButton, {400, 100}, {100, 100});
    screen.script->Down(1, 100, 100); // down on one, dragged off onto another, up there
    screen.script->Move(2, 400, 100);
    screen.script->Up(3);
    screen.script->Down(5, 400, 100); // held over several frames, dragged off and back: still a click
    screen.script->Move(6, 10, 900);
    screen.script->Move(7, 390, 110);
    screen.script->Up(8);
    screen.world.RunFrames(10);
    EXPECT_EQ(screen.clicks[ButtonNames::ShopButton], 0);
    EXPECT_EQ(screen.clicks[ButtonNames::SettingsButton], 1);
}

TEST(UISystemTest, AHandlerErrorIsLoggedAndTheOtherHandlersStillRun) {
    Screen screen;
    Button* button = screen.AddButton(ButtonNames::RestartButton, {270, 480}, {100, 100});
    button->onClick.Connect(*button, [](Button&) { throw std::runtime_error("no level loader"); });
    int after = 0;
    button->onClick.Connect(*button, [&](Button&) { ++after; });
    screen.script->Press(1, ButtonNames::RestartButton);
    screen.world.RunFrames(3);
    EXPECT_EQ(screen.clicks[ButtonNames::RestartButton], 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(screen.log->Contains("Error in click handler of RestartButtonObject: no level loader"));
}

} // namespace
} // namespace lr
