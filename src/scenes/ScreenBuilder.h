#pragma once

#include <string>
#include <vector>

namespace lr {

class GameObject;
class SpriteRenderer;
class Text;
class UIManager;
class World;

// What the level scene wires to the screens.
struct ScreenRig {
    UIManager* screens = nullptr;
    Text* levelLabel = nullptr; // the level number, a bare decimal integer
    Text* versionLabel = nullptr;
};

// The level's screens on one canvas: a top bar with the level number and the coins, and one panel per UIManager
// field (startMenuUI, settingsPanel, ingameUI, starContainer, winUI, pauseUI, gameOverUI), each named after its
// field; the settings panel lies on the start screen. Only the start screen and the top bar are shown at load. The
// buttons carry the stable control names and reach the scene's managers when pressed, never through pointers taken at
// build time.
class ScreenBuilder {
public:
    // `hearts` is the rider's most, each shown in the heart row of the in-game screen.
    static ScreenRig Build(World& world, int level, int hearts, GameObject* worldHearts,
                           const std::vector<SpriteRenderer*>& worldHeartSprites);
};

} // namespace lr
