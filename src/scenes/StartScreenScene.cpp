/*
 * Builds the runner game's title screen: a moving backdrop, a full-screen start control, the best
 * score and a control that steps through the runners. The start control's press goes to a
 * StartScreen component, which holds the name of the scene to load. Picking goes through one
 * function, `choose`, called by each press and once at the end of the build, so the selector, the
 * caption and the control's colour change together.
 */
#include "scenes/StartScreenScene.h"

#include "level/StartScreen.h"
#include "platform/framework/CharacterSelector.h"
#include "platform/framework/HighScore.h"
#include "platform/framework/InterfaceManager.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/RawImage.h"
#include "runner/ParallaxOffset.h"
#include "scenes/RunnerDemoScene.h"
#include "scenes/RunnerScreens.h"
#include "scenes/RunnerTemplates.h"
#include "scenes/UiBuilder.h"

#include <memory>
#include <vector>

namespace lr {

namespace {

using namespace UiColors;

// One runner on offer. Its position in kChoices is also its template's index, and "Runner" plus
// its name is how a stored choice is recognised, so renaming an entry makes an earlier choice of
// it fall back to the first.
struct Choice {
    const char* name;
    glm::vec4 color;
};
const Choice kChoices[] = {
    {"RED", {0.9f, 0.25f, 0.2f, 1.0f}},
    {"BLUE", {0.2f, 0.45f, 0.95f, 1.0f}},
    {"GREEN", {0.25f, 0.75f, 0.3f, 1.0f}},
};

} // namespace

void StartScreenScene::Build(World& world) {
    UiBuilder ui(world);
    RunnerScreensRig screens = RunnerScreens::Plain(world);
    GameObject& canvas = *screens.canvas;

    // A backdrop of stripes drifting slowly across the screen.
    GameObject* backdrop = ui.Element("Backdrop", canvas, UIRect::Stretched());
    auto* stripes = backdrop->AddComponent<RawImage>("stripes");
    stripes->textureScale = {3.0f, 5.0f};
    backdrop->AddComponent<Runner::ParallaxOffset>()->Speed = 30.0f;

    // Made before the start control, whose click is connected to this component.
    auto* start = world.CreateObject("StartScreen")->AddComponent<StartScreen>();
    start->NextLevelName = RunnerDemoScene::kName;
    // A tap anywhere else on the screen starts too.
    ui.Element(ButtonNames::StartButton, canvas, UIRect::Stretched())
        ->AddComponent<Button>(ButtonNames::StartButton)
        ->onClick.Connect(*start, [](StartScreen& screen) { screen.GoToLevel(); });

    ui.Label("Title", canvas, UiBuilder::At({0.5f, 0.2f}, {0, 0}, {520, 120}), "HURDLE DASH", 60, kGold);
    ui.Label("Subtitle", canvas, UiBuilder::At({0.5f, 0.28f}, {0, 0}, {520, 40}), "jump the barriers, grab the coins",
             26);
    Text* best = ui.Label("Best", canvas, UiBuilder::At({0.5f, 0.36f}, {0, 0}, {400, 44}), "", 32);
    best->text = "BEST " + std::to_string(HighScore::Best(world.store()));
    screens.screen->BestText = best;

    // The runner to play: each press of the control picks the next one, kept for the round by the selector.
    auto templates = std::make_shared<std::vector<Ref<GameObject>>>();
    // Follows the order of kChoices, because `choose` uses one index for both lists.
    for (const Choice& choice : kChoices)
        templates->emplace_back(RunnerTemplates::Character(world, std::string("Runner") + choice.name, choice.color));
    Text* picked = ui.Label("Picked", canvas, UiBuilder::At({0.5f, 0.55f}, {0, 0}, {400, 40}), "", 28);
    // Shares the templates through a shared pointer, as the handler keeps its copy after Build
    // returns.
    auto choose = [templates, label = Ref<Text>(picked)](Button& button, int index) {
        const int count = static_cast<int>(templates->size());
        // Wraps any index into the list, negative ones too: with three runners, 3 gives 0 and -1
        // gives (-1 + 3) % 3 = 2. The press handler can therefore go on counting up.
        const int chosen = ((index % count) + count) % count;
        if (const GameObject* runner = (*templates)[static_cast<size_t>(chosen)].get())
            button.world().System<CharacterSelector>().Select(*runner);
        if (Text* text = label.get())
            text->text = std::string("RUNNER: ") + kChoices[chosen].name;
        if (Image* face = button.gameObject().GetComponent<Image>())
            face->color = kChoices[chosen].color;
    };
    // The choice made last time stays.
    auto current = std::make_shared<int>(0);
    if (const GameObject* chosen = world.System<CharacterSelector>().storedCharacter()) {
        for (int i = 0; i < static_cast<int>(std::size(kChoices)); ++i) {
            if (chosen->name() == std::string("Runner") + kChoices[i].name)
                *current = i;
        }
    }
    // Made after the full-screen start control and so above it: a press here changes the runner
    // instead of starting the game.
    Button* pick = ui.Control(ButtonNames::CharacterButton, canvas, UiBuilder::At({0.5f, 0.62f}, {0, 0}, {300, 96}),
                              "RUNNER", 40, kPanel, [choose, current](Button& button) { choose(button, ++*current); });
    // Must come after the stored choice is read, since it selects again. It also fills in the
    // caption and the colour, and on a first run makes the first runner the selected one.
    choose(*pick, *current);

    ui.Label("Prompt", canvas, UiBuilder::At({0.5f, 0.8f}, {0, 0}, {520, 44}), "PRESS SPACE OR TAP TO RUN", 30);
    screens.screen->Fader->gameObject().SetActive(false); // the title shows at once
}

} // namespace lr
