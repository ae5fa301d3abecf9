/*
 * Builds the interface of the runner scenes as game objects and hands back pointers to the parts a
 * scene wires up itself. A round starts from the plain canvas and fader and adds its own elements
 * to that canvas, where later ones lie over earlier ones. Texts and panels that belong to the
 * interface manager are stored in its fields, while the remaining labels go out through the rig.
 * The controls hold handlers that name the object they act on, so no pointer to the level selector
 * or the game manager is needed while building.
 */
#include "scenes/RunnerScreens.h"

#include "level/LevelSelector.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/InterfaceManager.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Canvas.h"
#include "scenes/UiBuilder.h"

namespace lr {

namespace {

using namespace UiColors;

UIRect At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    return UiBuilder::At(anchor, position, size, pivot);
}

// A template because each lambda passed in has a type of its own. The target is given by object
// name, so a scene with these controls needs its LevelSelector on an object called
// "LevelSelector".
template <class Action> UiBuilder::Handler Selector(Action action) {
    return UiBuilder::Reach<LevelSelector>("LevelSelector", action);
}

// The controls of the pause and game-over screens, in a column from `top` (a fraction of the screen height).
void RoundControls(UiBuilder& ui, GameObject& panel, float top, bool resume) {
    float y = top;
    // Each call gives the current place and then moves down, so a control that is left out leaves
    // no gap. From 0.42 with RESUME the rows are at 0.42, 0.535, 0.65 and 0.765. On a canvas 960
    // high a step is about 110, which leaves some 14 between controls 96 high.
    auto next = [&y] {
        UIRect rect = At({0.5f, y}, {0, 0}, {320, 96});
        y += 0.115f;
        return rect;
    };
    if (resume)
        ui.Control(ButtonNames::ResumeButton, panel, next(), "RESUME", 42, kGreen,
                   Selector([](LevelSelector& s) { s.Resume(); }));
    ui.Control(ButtonNames::RestartButton, panel, next(), "RESTART", 42, kOrange,
               Selector([](LevelSelector& s) { s.RestartLevel(); }));
    ui.Control(ButtonNames::MenuButton, panel, next(), "MENU", 42, kPanel,
               Selector([](LevelSelector& s) { s.GoToLevel(); }));
    ui.Control(ButtonNames::ResetScoreButton, panel, next(), "RESET BEST", 30, glm::vec4(0.4f, 0.12f, 0.16f, 0.9f),
               Selector([](LevelSelector& s) { s.ResetScore(); }));
}

} // namespace

RunnerScreensRig RunnerScreens::Plain(World& world) {
    UiBuilder ui(world);
    RunnerScreensRig rig;
    rig.root = world.CreateObject("UI");
    rig.screen = rig.root->AddComponent<InterfaceManager>();
    rig.canvas = world.CreateObject("Canvas", &rig.root->transform());
    rig.canvas->AddComponent<Canvas>();

    // Made without a parent, so the fader is no part of the "UI" object's tree and does not follow
    // what happens to it.
    GameObject* faderCanvas = world.CreateObject("FaderCanvas");
    faderCanvas->AddComponent<Canvas>()->sortOrder = kFaderSortOrder;
    rig.screen->Fader = ui.Picture("Fader", *faderCanvas, UIRect::Stretched(), "", glm::vec4(0.02f, 0.02f, 0.04f, 1));
    return rig;
}

RunnerScreensRig RunnerScreens::Round(World& world) {
    UiBuilder ui(world);
    RunnerScreensRig rig = Plain(world);
    InterfaceManager& screen = *rig.screen;
    GameObject& canvas = *rig.canvas;

    // The tap zone under everything else: a press anywhere that is not another control is the main action.
    GameObject* tap = ui.Element(ButtonNames::MainActionButton, canvas, UIRect::Stretched());
    tap->AddComponent<Button>(ButtonNames::MainActionButton);
    tap->SetActive(false);

    // Anchor and pivot both at the top centre make y the distance from the screen's top edge to
    // the label's. The score takes 24 to 94, the best score 92 to 126, and the speed-up label
    // further down 132 to 180.
    screen.PointsText = ui.Label("Points", canvas, At({0.5f, 0}, {0, 24}, {300, 70}, {0.5f, 0}), "0", 60);
    screen.BestText =
        ui.Label("Best", canvas, At({0.5f, 0}, {0, 92}, {300, 34}, {0.5f, 0}), "BEST 0", 24, glm::vec4(1, 1, 1, 0.8f));
    GameObject* lives = ui.Element("Lives", canvas, At({0, 0}, {20, 30}, {200, 50}, {0, 0}));
    // Hearts are placed by their centres at x 24, 76 and 128, so the last ends at 150, inside the
    // 200 wide row. The list runs from left to right, with index 0 leftmost.
    for (int i = 0; i < 3; ++i) {
        screen.Lives.emplace_back(&ui.Picture("Life" + std::to_string(i), *lives,
                                              At({0, 0.5f}, {24.0f + 52.0f * i, 0}, {44, 44}), "heart",
                                              glm::vec4(0.92f, 0.12f, 0.22f, 1.0f))
                                       ->gameObject());
    }
    screen.LevelText =
        ui.Label("LevelName", canvas, At({0, 0}, {20, 84}, {200, 28}, {0, 0}), "", 18, glm::vec4(1, 1, 1, 0.6f));
    screen.LevelText->alignment = TextAlignment::Left;
    // The pivot is the control's top right corner, so x -20 keeps its right edge 20 inside the
    // screen.
    ui.Control(ButtonNames::PauseButton, canvas, At({1, 0}, {-20, 24}, {84, 84}, {1, 0}), "II", 40, kPanel,
               UiBuilder::Reach<GameManager>("GameManager", [](GameManager& game) {
                   // A round that is over, or between lives, has nothing to pause.
                   if (game.status() == GameStatus::GameInProgress || game.status() == GameStatus::BeforeGameStart)
                       game.Pause();
               }));

    GameObject* countdown = ui.Panel("Countdown", canvas, false);
    screen.CountdownDisplay = countdown;
    screen.CountdownText = ui.Label("CountdownText", *countdown, At({0.5f, 0.4f}, {0, 0}, {500, 200}), "", 150, kGold);
    // This label and the speed-up label have fixed texts and are only shown or hidden, so the rig
    // carries their game objects and not the labels.
    rig.lifeLostLabel = &ui.Label("LifeLost", canvas, At({0.5f, 0.4f}, {0, 0}, {500, 90}), "OUCH!", 72)->gameObject();
    rig.lifeLostLabel->SetActive(false);
    rig.speedUpLabel =
        &ui.Label("SpeedUp", canvas, At({0.5f, 0}, {0, 132}, {400, 48}, {0.5f, 0}), "SPEED UP!", 40, kGold)
             ->gameObject();
    rig.speedUpLabel->SetActive(false);

    GameObject* pause = ui.Panel("PauseScreen", canvas, false);
    ui.Dim(*pause);
    ui.Label("PauseTitle", *pause, At({0.5f, 0.28f}, {0, 0}, {400, 90}), "PAUSED", 64);
    RoundControls(ui, *pause, 0.42f, true);
    screen.PauseScreen = pause;

    GameObject* over = ui.Panel("GameOverScreen", canvas, false);
    // Dimming goes in before the title, the scores and the controls, so that it lies behind them.
    ui.Dim(*over);
    ui.Label("GameOverTitle", *over, At({0.5f, 0.22f}, {0, 0}, {460, 90}), "GAME OVER", 64);
    screen.GameOverPointsText = ui.Label("GameOverPoints", *over, At({0.5f, 0.31f}, {0, 0}, {400, 90}), "0", 80, kGold);
    screen.GameOverBestText = ui.Label("GameOverBest", *over, At({0.5f, 0.38f}, {0, 0}, {400, 44}), "", 32);
    // A finished round cannot be resumed, so RESTART takes the first row at 0.5, below the best
    // score at 0.38.
    RoundControls(ui, *over, 0.5f, false);
    screen.GameOverScreen = over;
    return rig;
}

} // namespace lr
