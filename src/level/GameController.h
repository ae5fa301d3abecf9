#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lr {

class LaneRunner;
class SplineFollower;
class Text;
class UIManager;

// Runs one level run inside a level scene: prepares it when the scene starts, starts it, owns the hearts, and
// offers pause, resume, revive and restart. One per level scene; others reach it as the scene singleton.
class GameController : public Behaviour {
public:
    static constexpr float kWorldHeartScale = 0.77586f; // full size of a world heart
    static constexpr float kHeartRefillSeconds = 0.2f;
    static constexpr float kHeartShrinkSeconds = 0.5f;
    // The win.
    static constexpr float kWinFollowSpeed = 50.0f; // the rider's coast, units per second
    static constexpr int kCoinsPerPickup = 2;
    static constexpr int kLevelReward = 100;
    static constexpr int kCycleReward = 100;         // per completed cycle
    static constexpr float kStarsSeconds = 1.0f;     // from the win to the stars
    static constexpr float kWinScreenSeconds = 2.0f; // from the stars to the win screen
    static constexpr float kWinEffectSeconds = 1.5f; // from the win to the rider's win effect
    static constexpr float kCameraSwingSeconds = 1.0f;

    Ref<Text> levelCycleIDText; // its text is the scene's level number; analytics reads it back
    Ref<Text> currentVersion;
    int currentPlayerHealth = 0; // hearts left; 0 is dead
    int maxPlayerHealth = 3;
    int coins = 0;               // stored coin total read at scene start (display only)
    int coinsCollected = 0;      // coins picked up in this run
    int coinsTotalCollected = 0; // coins earned for the win
    Ref<Behaviour> carSpawner;   // traffic marker, enabled at game start
    Ref<LaneRunner> laneRunner;
    Ref<SplineFollower> splineFollower; // the rider's own follower
    float defaultPlayerSplineSpeed = 0; // the follower's scene speed, restored at game start and on revive
    bool isGameStarted = false;         // while false the rider's frame step is frozen

    void StartGame();
    void PauseGame();
    void UnpauseGame();
    void RestartLevel();
    void GameOverPlayer();
    void GetDamage();
    void RevivePlayer();
    void RestorePlayerHealth();
    Routine ShowWorldHearts();
    void RemoveHeartUI();
    void RemoveHeartWorld();
    // The win sequence, started by the enemy spawner (and run on it) once the last enemy is beaten.
    Routine WinPlayer();
    Routine OnWin();
    // The coin reward: multiplies the earned coins and stores half the new amount on top. It has no guard of its
    // own; how often the reward is offered is the win screen's matter.
    void MultiplyEarnedCoins(int multiplier);
    // The number the level label shows, or nothing when the label is missing or not a decimal integer. 64 bits
    // wide: the label adds 12 for every stored cycle, and a cycle count may be as large as a stored value gets.
    std::optional<int64_t> LevelNumber() const;

protected:
    void OnSceneStart() override; // the preparation of the run

private:
    static constexpr float kWorldHeartsShowSeconds = 0.2f; // world row shown, then its heart shrinks
    static constexpr float kWorldHeartsHideSeconds = 1.3f; // after the shrink starts, the row is hidden
    static constexpr int kLevelsBeforeRating = 5;          // "levelsComplete" value that asks for a rating

    UIManager* Screens();
    void VibratePop();
    void ShowInterstitialAd();
    void SwingCamera(); // the win's camera move round the rider
};

} // namespace lr
