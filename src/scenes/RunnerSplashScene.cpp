/*
 * Builds the splash on the runner's plain canvas and fader: a backdrop, two labels over it, and a
 * component that holds the delay and the next scene.
 */
#include "scenes/RunnerSplashScene.h"

#include "level/SplashScreen.h"
#include "scenes/RunnerScreens.h"
#include "scenes/StartScreenScene.h"
#include "scenes/UiBuilder.h"

namespace lr {

void RunnerSplashScene::Build(World& world) {
    UiBuilder ui(world);
    RunnerScreensRig screens = RunnerScreens::Plain(world);
    ui.Picture("Backdrop", *screens.canvas, UIRect::Stretched(), "", glm::vec4(0.1f, 0.12f, 0.2f, 1.0f));
    ui.Label("Presents", *screens.canvas, UiBuilder::At({0.5f, 0.42f}, {0, 0}, {500, 40}), "LANE RIDER PRESENTS", 28,
             glm::vec4(1, 1, 1, 0.75f));
    ui.Label("Title", *screens.canvas, UiBuilder::At({0.5f, 0.5f}, {0, 0}, {520, 110}), "HURDLE DASH", 60,
             UiColors::kGold);

    // The next scene is given by name, so StartScreenScene has to be registered under the same
    // kName.
    auto* splash = world.CreateObject("Splash")->AddComponent<SplashScreen>();
    splash->AutoSkipDelay = 3.0f;
    splash->FirstLevel = StartScreenScene::kName;
}

} // namespace lr
