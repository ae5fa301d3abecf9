/*
 * Lays out the level's user interface in one pass, as a tree of objects under a single canvas.
 * Build makes the canvas and its UIManager first, then the top bar and the screens one after
 * another, and stores in the manager's fields the panels, labels, images and buttons it works with
 * during play. Siblings made later lie over earlier ones, so the order of the calls is also the
 * stacking order. A control holds only a small action, and a press passes it to a manager, so
 * showing and hiding screens after the load is left to the managers.
 */
#include "scenes/ScreenBuilder.h"

#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/World.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/sdk/BannerView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "scenes/UiBuilder.h"
#include "settings/SettingsManager.h"

#include <functional>
#include <string>
#include <utility>

namespace lr {

namespace {

using namespace UiColors;

// Alpha 1 keeps the title and the start control from showing through the settings box, which lies
// over both.
const glm::vec4 kSolidPanel(0.1f, 0.12f, 0.2f, 1.0f);
// The look of the boxes over the play: round corners and a light rim, so that they read over a night sky as
// over a day one.
const char* const kBox = "panel";

// The bottom of the screen is the ad banner's: the start screen's lower controls stand above it.
const float kBanner = AdSize::SmartBanner().height;

// Positions count from the anchor to the pivot, with y growing downwards. With anchor and pivot
// both {0.5, 1} and position {0, -4}, as for the level label, the bottom edge stands 4 units above
// the parent's bottom. The pivot defaults to the centre, so calls that hug an edge have to pass
// their own.
UIRect At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    return UiBuilder::At(anchor, position, size, pivot);
}

// The level screens' controls reach the level run's managers.
class Ui : public UiBuilder {
public:
    using UiBuilder::UiBuilder;

    // The handler carries the action alone and looks the manager up on each press. The actions
    // given to these helpers capture nothing, so no handler can outlive something it points to.
    template <class Action> Handler Game(Action action) { return Reach<GameController>("GameController", action); }
    template <class Action> Handler Screens(Action action) { return Reach<UIManager>("UIManager", action); }
    template <class Action> Handler Settings(Action action) {
        return Reach<SettingsManager>("SettingsManager", action);
    }
};

void Dim(Ui& ui, GameObject& panel) {
    ui.Dim(panel);
}

} // namespace

// The rig's pointers refer to components of objects made in `world`, so they are borrowed and last
// only as long as those objects. The world hearts are the caller's own: they are neither made nor
// changed here, just handed to the manager.
ScreenRig ScreenBuilder::Build(World& world, int level, int hearts, GameObject* worldHearts,
                               const std::vector<SpriteRenderer*>& worldHeartSprites) {
    using Names = ButtonNames;
    Ui ui(world);
    ScreenRig rig;

    GameObject* canvasObject = world.CreateObject("Canvas");
    // The whole 540x960 layout fits any window: in landscape it keeps its height and spreads across.
    canvasObject->AddComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
    // Added before any screen is built, because each section below stores its objects straight
    // into this manager.
    auto* screens = canvasObject->AddComponent<UIManager>();
    GameObject& canvas = *canvasObject;
    rig.screens = screens;

    // Always on top of the play: the level number and the coin total.
    GameObject* top = ui.Element("TopBar", canvas, UIRect::Stretched());
    GameObject* badge = ui.Element("LevelBadge", *top, At({0, 0}, {20, 20}, {150, 80}, {0, 0}));
    badge->AddComponent<Image>(kBox, kPanel);
    ui.Label("LevelCaption", *badge, At({0.5f, 0}, {0, 6}, {150, 22}, {0.5f, 0}), "LEVEL", 18);
    // The word LEVEL has a label of its own, so this one holds nothing but the number: level 12
    // gives "12".
    rig.levelLabel =
        ui.Label("LevelLabel", *badge, At({0.5f, 1}, {0, -4}, {150, 46}, {0.5f, 1}), std::to_string(level), 40);
    GameObject* coins = ui.Element("CoinCounter", *top, At({0.5f, 0}, {0, 20}, {190, 64}, {0.5f, 0}));
    coins->AddComponent<Image>(kBox, kPanel);
    ui.Picture("CoinIcon", *coins, At({0, 0.5f}, {12, 0}, {44, 44}, {0, 0.5f}), "coin", kGold);
    // The icon spans 12 to 56 across the counter and the number 64 to 180 of its 190, which leaves
    // a gap of 8 between them.
    screens->coinsMainText = ui.Label("CoinsText", *coins, At({0, 0.5f}, {64, 0}, {116, 56}, {0, 0.5f}), "0", 36);

    // The start screen.
    GameObject* start = ui.Panel("startMenuUI", canvas, true);
    ui.Label("Title", *start, At({0.5f, 0}, {0, 150}, {500, 90}, {0.5f, 0}), "LANE RIDER", 64, kGold);
    // At the layout's height of 960 this control covers 300 to 580 (centre 480 - 40, half height
    // 140), clear of the title, which ends at 240.
    ui.Control(Names::StartButton, *start, At({0.5f, 0.5f}, {0, -40}, {460, 280}), "TAP TO START", 48,
               glm::vec4(1.0f, 1.0f, 1.0f, 0.12f), ui.Game([](GameController& game) { game.StartGame(); }));
    // The settings panel, opened and closed by the settings control and by its own close control. It lies on the
    // start screen over the title and the start control, whose presses its shade takes, and under the corner
    // controls; starting the game takes it away with the screen. The switches show "on" mirrored, as the settings
    // manager keeps them.
    GameObject* settings = ui.Element("settingsPanel", *start, UIRect::Stretched());
    settings->AddComponent<Image>("", kDim)->blocksPointer = true;
    // Hiding the parent is enough to hide the box and the controls added under it below, so none
    // of them needs switching off.
    settings->SetActive(false);
    GameObject* box = ui.Element("SettingsBox", *settings, At({0.5f, 0.5f}, {0, -60}, {440, 330}));
    box->AddComponent<Image>(kBox, kSolidPanel);
    ui.Label("SettingsTitle", *box, At({0.5f, 0}, {0, 26}, {240, 50}, {0.5f, 0}), "SETTINGS", 36);
    ui.Control(Names::SettingsCloseButton, *box, At({1, 0}, {-16, 16}, {64, 64}, {1, 0}), "X", 32, kOrange,
               ui.Screens([](UIManager& s) { s.SwitchSettings(); }));
    // Each caption shares its y and height with its switch: rows at 130 and 220, both 60 high,
    // leave 30 between them. Move a caption and its switch together.
    ui.Label("SoundLabel", *box, At({0, 0}, {36, 130}, {200, 60}, {0, 0}), "SOUND", 30)->alignment =
        TextAlignment::Left;
    ui.Label("VibroLabel", *box, At({0, 0}, {36, 220}, {200, 60}, {0, 0}), "VIBRATION", 30)->alignment =
        TextAlignment::Left;
    Button* sound = ui.Control(Names::SoundSwitch, *box, At({1, 0}, {-36, 130}, {120, 60}, {1, 0}), "", 0, kGreen,
                               ui.Settings([](SettingsManager& m) { m.SwitchSound(); }));
    Button* vibro = ui.Control(Names::VibroSwitch, *box, At({1, 0}, {-36, 220}, {120, 60}, {1, 0}), "", 0, kGreen,
                               ui.Settings([](SettingsManager& m) { m.SwitchVibro(); }));
    sound->transform().SetLocalScale({-1, 1, 1});
    vibro->transform().SetLocalScale({-1, 1, 1});
    screens->soundSwitch = sound;
    screens->vibroSwitch = vibro;
    screens->settingsPanel = settings;

    // With the pivot on the bottom edge, the control ends 40 units above the banner, whatever
    // height kBanner has. Taking kBanner out of the offset would put it over the advertisement.
    ui.Control(Names::SettingsButton, *start, At({0, 1}, {30, -40 - kBanner}, {110, 110}, {0, 1}), "SETTINGS", 16,
               kPanel, ui.Screens([](UIManager& s) { s.SwitchSettings(); }), "gear");
    ui.Control(Names::ShopButton, *start, At({1, 1}, {-30, -40 - kBanner}, {110, 110}, {1, 1}), "SHOP", 20, kPanel,
               ui.Screens([](UIManager& s) { s.OpenShop(); }));
    // This control and the next are 96 wide with centres at -65 and 65, so their inner edges lie
    // at -17 and 17, 34 apart.
    ui.Control(Names::FacebookButton, *start, At({0.5f, 1}, {-65, -50 - kBanner}, {96, 96}, {0.5f, 1}), "f", 48,
               glm::vec4(0.23f, 0.35f, 0.6f, 1.0f), ui.Screens([](UIManager& s) { s.OpenFacebookPage(); }));
    ui.Control(Names::TwitterButton, *start, At({0.5f, 1}, {65, -50 - kBanner}, {96, 96}, {0.5f, 1}), "t", 48,
               glm::vec4(0.11f, 0.63f, 0.95f, 1.0f), ui.Screens([](UIManager& s) { s.OpenTwitterPage(); }));
    // Fits under the two controls above: it rises from 10 to 38 over the banner, and they begin at
    // 50. The rig hands the label out so that the caller can replace the word.
    rig.versionLabel =
        ui.Label("VersionLabel", *start, At({0.5f, 1}, {0, -10 - kBanner}, {300, 28}, {0.5f, 1}), "Version", 18);
    screens->startMenuUI = start;

    // The in-game screen: hearts and the pause control.
    GameObject* ingame = ui.Panel("ingameUI", canvas, false);
    GameObject* heartRow = ui.Element("Hearts", *ingame, At({0, 0}, {20, 108}, {200, 56}, {0, 0}));
    // Hearts are centred 62 apart, at 28, 90 and 152 for three; being 54 wide, they have gaps of 8
    // and end at 179 of the row's 200. They are stored from left to right, so index 0 is the
    // leftmost. With zero hearts the row stays empty.
    for (int i = 0; i < hearts; ++i) {
        screens->heartImages.emplace_back(ui.Picture("Heart" + std::to_string(i), *heartRow,
                                                     At({0, 0.5f}, {28.0f + 62.0f * i, 0}, {54, 54}), "heart",
                                                     glm::vec4(0.92f, 0.12f, 0.22f, 1.0f)));
    }
    ui.Control(Names::PauseButton, *ingame, At({1, 0}, {-20, 20}, {84, 84}, {1, 0}), "II", 40, kPanel,
               ui.Game([](GameController& game) { game.PauseGame(); }), kBox);
    screens->ingameUI = ingame;

    // Phrases the enemy's defeat shows one of.
    GameObject* phrases = ui.Element("HitPhrases", canvas, UIRect::Stretched());
    // The phrases share one spot, so each starts hidden. Their container stays active, which means
    // that activating a single phrase object is enough to show it.
    for (const char* phrase : {"NICE!", "BOOM!", "GREAT HIT!", "AWESOME!"}) {
        Text* text =
            ui.Label(std::string("Phrase ") + phrase, *phrases, At({0.5f, 0.3f}, {0, 0}, {480, 90}), phrase, 60, kGold);
        text->gameObject().SetActive(false);
        screens->hitPhrases.emplace_back(&text->gameObject());
    }

    // The win stars and the win screen.
    GameObject* stars = ui.Element("starContainer", canvas, At({0.5f, 0}, {0, 150}, {360, 120}, {0.5f, 0}));
    stars->SetActive(false);
    // Centres fall at -120, 0 and 120, and the middle star sits 14 higher, which gives a shallow
    // arch.
    for (int i = 0; i < 3; ++i) {
        ui.Picture("Star" + std::to_string(i), *stars,
                   At({0.5f, 0.5f}, {-120.0f + 120.0f * i, i == 1 ? -14.0f : 0}, {100, 100}), "star", kGold);
    }
    screens->starContainer = stars;

    GameObject* win = ui.Panel("winUI", canvas, false);
    Dim(ui, *win);
    ui.Label("WinTitle", *win, At({0.5f, 0.33f}, {0, 0}, {500, 80}), "LEVEL COMPLETE!", 52, kGold);
    ui.Label("EarnedCaption", *win, At({0.5f, 0.415f}, {0, 0}, {300, 36}), "EARNED", 26);
    screens->coinsCollectedWin = ui.Label("CoinsCollectedWin", *win, At({0.5f, 0.47f}, {0, 0}, {300, 64}), "0", 56);
    ui.Label("TotalCaption", *win, At({0.5f, 0.54f}, {0, 0}, {300, 32}), "TOTAL", 22);
    screens->coinsTotalWin = ui.Label("CoinsTotalWin", *win, At({0.5f, 0.58f}, {0, 0}, {300, 44}), "0", 36);
    // The manager keeps this button as well as the panel, so it can treat the offer apart from the
    // rest of the win screen.
    screens->coinsAdButton = ui.Control(Names::CoinsAdButton, *win, At({0.5f, 0.68f}, {0, 0}, {340, 100}), "x2 COINS",
                                        40, kOrange, ui.Screens([](UIManager& s) { s.CoinsAd(); }));
    ui.Control(Names::NextLevelButton, *win, At({0.5f, 0.8f}, {0, 0}, {340, 100}), "NEXT LEVEL", 40, kGreen,
               ui.Screens([](UIManager& s) { s.NextLevel(); }));
    screens->winUI = win;

    // The pause screen.
    GameObject* pause = ui.Panel("pauseUI", canvas, false);
    Dim(ui, *pause);
    ui.Label("PauseTitle", *pause, At({0.5f, 0.3f}, {0, 0}, {400, 90}), "PAUSED", 64);
    ui.Control(Names::ResumeButton, *pause, At({0.5f, 0.5f}, {0, 0}, {320, 110}), "RESUME", 44, kGreen,
               ui.Game([](GameController& game) { game.UnpauseGame(); }));
    // The game-over screen has a control of the same name and action, so a search by this name
    // alone can meet either of the two.
    ui.Control(Names::RestartButton, *pause, At({0.5f, 0.5f}, {0, 140}, {320, 110}), "RESTART", 44, kOrange,
               ui.Game([](GameController& game) { game.RestartLevel(); }));
    screens->pauseUI = pause;

    // The game-over screen: a revive through an advertisement while the bar drains, or a restart.
    GameObject* over = ui.Panel("gameOverUI", canvas, false);
    Dim(ui, *over);
    ui.Label("GameOverTitle", *over, At({0.5f, 0.27f}, {0, 0}, {460, 90}), "GAME OVER", 64);
    GameObject* bar = ui.Element("CountdownBar", *over, At({0.5f, 0.4f}, {0, 0}, {360, 28}));
    bar->AddComponent<Image>("", glm::vec4(0.2f, 0.2f, 0.25f, 0.9f));
    // The manager gets the fill and not the bar around it, since the fill is the part that drains.
    screens->gameOverCountdown = ui.Picture("CountdownFill", *bar, UIRect::Stretched(glm::vec4(3.0f)), "", kGold);
    ui.Control(Names::ReviveButton, *over, At({0.5f, 0.52f}, {0, 0}, {340, 120}), "REVIVE", 48, kGreen,
               ui.Screens([](UIManager& s) { s.ReviveAd(); }));
    ui.Control(Names::RestartButton, *over, At({0.5f, 0.52f}, {0, 150}, {300, 100}), "RESTART", 40, kOrange,
               ui.Game([](GameController& game) { game.RestartLevel(); }));
    screens->gameOverUI = over;

    screens->worldHeartsContainer = worldHearts;
    // Keeps the caller's order, so a sprite's index in the manager is its index in the argument.
    for (SpriteRenderer* heart : worldHeartSprites)
        screens->worldHeartSprites.emplace_back(heart);
    return rig;
}

} // namespace lr
