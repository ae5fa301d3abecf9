#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lr {

class World;

// What a player sees of a level run at one moment: which screen is up and the controls on it, the hearts, and
// where the rider, the enemy, the cars, the bombs and the pickups are drawn. It is taken from what is on screen
// and nothing else (no random draws, no flags the picture does not show), so that whatever plays from it plays
// as a person could. World units, window pixels.
struct ScreenView {
    enum class Screen {
        None,     // not a level run (the boot scene, another scene)
        Start,    // the start screen, before the run
        Riding,   // the in-game screen
        Paused,   // the pause screen
        GameOver, // the game-over screen
        Won,      // the win screen
    };

    // Something drawn in the road's world: its box as drawn.
    struct Thing {
        Ref<GameObject> object; // which one it is, from one look to the next
        glm::vec3 centre{0.0f};
        glm::vec3 halfSize{0.0f};
    };

    struct Enemy {
        Thing body;
        bool bombWarning = false; // the marker shows the bomb: a volley is coming
        bool targeted = false;    // the marker is green: the rider is in its damage zone
    };

    Screen screen = Screen::None;
    int level = 0;                    // of the level scene, 1..12; 0 outside one
    bool adShown = false;             // a full-screen ad covers the game
    std::vector<std::string> buttons; // the controls that can be pressed, in drawing order
    glm::vec2 windowSize{0.0f};

    int hearts = 0; // in the in-game heart row
    int maxHearts = 0;
    bool enemyDefeatShown = false;  // a hit phrase is up: an enemy is going down and the rider is held still
    std::optional<int> earnedCoins; // the win screen's "+N"

    std::optional<Thing> rider; // while its body is shown
    float roadLeft = 0.0f;      // the road's usable width: the sideways span the rider can ride
    float roadRight = 0.0f;
    std::optional<Enemy> enemy;
    std::vector<Thing> cars;
    std::vector<Thing> bombs;
    std::vector<Thing> coins;
    std::vector<Thing> heals;

    bool Shows(std::string_view button) const;

    // One look at the world as it stands between two frames (ScreenReader takes them frame after frame). The road
    // is looked at only while riding, and only the stretch of it in sight.
    static ScreenView Look(World& world);
};

} // namespace lr
