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
    void Report(const std::string& problem); // one log line naming this controller's object
};

} // namespace lr
