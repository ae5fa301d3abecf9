#pragma once

namespace lr {

class GameObject;
class InterfaceManager;
class World;

// What the runner scenes wire to their screens.
struct RunnerScreensRig {
    GameObject* root = nullptr;   // "UI", carrying the interface manager
    GameObject* canvas = nullptr; // "UI/Canvas"; a scene's own elements go here
    InterfaceManager* screen = nullptr;
    GameObject* lifeLostLabel = nullptr; // round screens only
    GameObject* speedUpLabel = nullptr;
};

// The screens of the runner module's scenes, on one canvas below an interface manager, and the fader on a canvas
// of its own above it (covering the scene until the scene reveals it). A round adds the score, the best score, the
// lives, the start countdown, the tap zone ("Canvas/MainActionButton", switched on by the level manager), the pause
// control and the pause and game-over screens, whose controls go through the scene's LevelSelector and game manager.
class RunnerScreens {
public:
    static constexpr int kFaderSortOrder = 50;

    // The canvas and the fader only.
    static RunnerScreensRig Plain(World& world);
    static RunnerScreensRig Round(World& world);
};

} // namespace lr
