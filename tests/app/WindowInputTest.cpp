/*
 * Feeds hand-made SDL events to a WindowInput and checks the game events that come out. Handle
 * queues what an SDL event means, Take drains the queue through Poll, and the first two tests
 * compare the result directly. The later tests boot Level1 with a WindowInput as the world's input
 * source, so there RunFrames drains the queue too. An event reaches either Take or the world, not
 * both, which decides the order of calls in those tests.
 */
#include "app/WindowInput.h"
#include "app/BackgroundPause.h"

#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/PlatformServices.h"
#include "platform/core/World.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/UISystem.h"
#include "scenes/LevelData.h"
#include "scenes/SceneCatalog.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const glm::vec2 kWindow(540.0f, 960.0f);

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here, unlike
// the pixels of the mouse helpers.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Empties the queue as a frame would; a second call with no Handle between gives nothing.
std::vector<InputEvent> Take(WindowInput& input) {
    std::vector<InputEvent> events;
    input.Poll(0, events);
    return events;
}

TEST(WindowInputTest, MouseButtonsAndKeysBecomeTheGamesEvents) {
    World world;
    RegisterPlatformServices(world);
    WindowInput input(world);
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), kWindow);
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20), kWindow); // not a game button
    input.Handle(MouseMotion(30, 40), kWindow);
    input.Handle(MouseMotion(50, 60), kWindow); // only the last of a run of moves is kept
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60), kWindow);
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 70, 80), kWindow);
    // An Up carries no position, so this release at (90, 80), away from the press at (70, 80), has
    // to give a Move before it. The left button's release at (50, 60) is where the last Move
    // already was, and adds none.
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 90, 80), kWindow); // moved while held
    input.Handle(Key(SDLK_SPACE), kWindow);
    input.Handle(Key(SDLK_SPACE, true), kWindow); // held down: no more presses
    input.Handle(Key(SDLK_RETURN), kWindow);
    input.Handle(Key(SDLK_KP_ENTER), kWindow);
    // This key gives no event, so the three MainAction presses expected below come from Space,
    // Return and keypad Enter.
    input.Handle(Key(SDLK_a), kWindow);
    EXPECT_THAT(Take(input), ElementsAre(InputEvent::Down(10, 20, 0), InputEvent::Move(50, 60), InputEvent::Up(0),
                                         InputEvent::Down(70, 80, 1), InputEvent::Move(90, 80), InputEvent::Up(1),
                                         InputEvent::KeyPress("MainAction"), InputEvent::KeyPress("MainAction"),
                                         InputEvent::KeyPress("MainAction")));
    EXPECT_THAT(Take(input), IsEmpty()); // a frame takes its events once
}

TEST(WindowInputTest, TouchesAreNumberedInOrderAndPlacedInWindowPixels) {
    World world;
    RegisterPlatformServices(world);
    WindowInput input(world);
    // Half of 540 and a quarter of 960 put this finger at (270, 240), as number 0 because no other
    // is down.
    input.Handle(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f), kWindow);
    input.Handle(Finger(SDL_FINGERDOWN, 2002, 0.1f, 0.5f), kWindow);
    input.Handle(Finger(SDL_FINGERMOTION, 1001, 0.6f, 0.25f), kWindow);
    input.Handle(Finger(SDL_FINGERUP, 1001, 0.6f, 0.25f), kWindow);
    input.Handle(Finger(SDL_FINGERMOTION, 3003, 0.2f, 0.2f), kWindow); // never landed here: ignored
    input.Handle(Finger(SDL_FINGERDOWN, 4004, 1.0f, 1.0f), kWindow);   // takes the free number 0
    EXPECT_THAT(Take(input), ElementsAre(InputEvent::TouchAt(0, TouchPhase::Began, 270, 240),
                                         InputEvent::TouchAt(1, TouchPhase::Began, 54, 480),
                                         InputEvent::TouchAt(0, TouchPhase::Moved, 324, 240),
                                         InputEvent::TouchAt(0, TouchPhase::Ended, 324, 240),
                                         InputEvent::TouchAt(0, TouchPhase::Began, 540, 960)));
}

// Level1 with the window as its input source.
struct WindowedLevel {
    // The window becomes the input source before Boot, so it is in place for the first frames.
    // Constructors cannot use the ASSERT macros, hence EXPECT.
    WindowedLevel() {
        std::string error;
        std::optional<LevelData> levels = LevelData::LoadGameFile(&error);
        RegisterPlatformServices(world);
        EXPECT_TRUE(levels) << error;
        RegisterScenes(world.scenes(), std::make_shared<const LevelData>(std::move(*levels)));
        world.SetInputSource(input);
        EXPECT_TRUE(world.Boot("Level1"));
        world.RunFrames(5);
    }
    // SDL mouse positions are whole pixels, so the fraction of the located point is cut off. The
    // frames at the end let the game take the press and the release. A failed ASSERT leaves this
    // function, not the test that called it.
    void Click(std::string_view control) {
        std::optional<glm::vec2> at = world.System<UISystem>().Locate(control);
        ASSERT_TRUE(at) << control;
        input->Handle(
            MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, static_cast<int>(at->x), static_cast<int>(at->y)),
            kWindow);
        input->Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, static_cast<int>(at->x), static_cast<int>(at->y)),
                      kWindow);
        world.RunFrames(2);
    }
    // Both signs must agree: time stopped and the pause screen showing.
    bool paused() {
        UIManager* screens = world.Singleton<UIManager>();
        return world.clock().timeScale() == 0.0f && screens->pauseUI->activeInHierarchy();
    }

    // Has to stand before input, whose initializer is given this world.
    World world{3};
    std::shared_ptr<WindowInput> input = std::make_shared<WindowInput>(world);
};

TEST(WindowInputTest, EscapePressesWhicheverOfPauseAndResumeIsShown) {
    WindowedLevel level;
    level.input->Handle(Key(SDLK_ESCAPE), kWindow);
    EXPECT_THAT(Take(*level.input), IsEmpty()) << "the start screen has neither control";

    level.Click(ButtonNames::StartButton);
    ASSERT_TRUE(level.world.Singleton<GameController>()->isGameStarted);
    level.input->Handle(Key(SDLK_ESCAPE), kWindow);
    level.world.RunFrames(1);
    EXPECT_TRUE(level.paused());

    level.input->Handle(Key(SDLK_ESCAPE), kWindow);
    level.world.RunFrames(1);
    EXPECT_FALSE(level.paused());
    EXPECT_EQ(level.world.clock().timeScale(), 1.0f);
}

TEST(WindowInputTest, LosingFocusLetsGoAndPausesOnlyARunningLevel) {
    WindowedLevel level;
    level.input->Background();
    EXPECT_THAT(Take(*level.input), IsEmpty()) << "nothing held, and no run to pause on the start screen";
    EXPECT_FALSE(BackgroundPause::Wanted(level.world));

    level.Click(ButtonNames::StartButton);
    level.input->Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 700), kWindow);
    // Lands at (270, 672), where the cancelled touch is expected below: 0.7 of 960 is 672.
    level.input->Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.7f), kWindow);
    // These frames take the two presses out of the queue, so the Take after Background finds just
    // the releases and the pause.
    level.world.RunFrames(10);
    ASSERT_TRUE(BackgroundPause::Wanted(level.world));
    level.input->Background();
    // Taking the events here keeps them from the world, so the level runs on, and the second
    // Background, with nothing held any more, has to ask for the pause again.
    std::vector<InputEvent> events = Take(*level.input);
    EXPECT_THAT(events, ElementsAre(InputEvent::Up(0), InputEvent::TouchAt(0, TouchPhase::Cancelled, 270, 672),
                                    BackgroundPause::Event()));

    level.input->Background();
    level.world.RunFrames(1);
    EXPECT_TRUE(level.paused());
    EXPECT_FALSE(BackgroundPause::Wanted(level.world)) << "already paused";
    level.input->Background();
    EXPECT_THAT(Take(*level.input), IsEmpty());
}

} // namespace
} // namespace lr
