#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>
#include <string_view>

namespace lr {

// Where a runner round stands.
enum class GameStatus : int32_t { BeforeGameStart, GameInProgress, Paused, LifeLost, GameOver };

// "BeforeGameStart", "GameInProgress", "Paused", "LifeLost" or "GameOver".
std::string_view StatusName(GameStatus status);

// The state of a runner round that outlives its characters: the status, the points (with the automatic score that
// grows while the game is in progress), the lives and the pause. One per scene; others reach it as the scene
// singleton. A round that ends in a game over records its points as the high score.
class GameManager : public Behaviour {
public:
    int TotalLives = 3;         // lives at the start of the scene
    float PointsPerSecond = 20; // the automatic score, while it is switched on and the game is in progress

    GameStatus status() const { return _status; }
    void SetStatus(GameStatus status);

    float points() const { return _points; }
    void SetPoints(float points) { _points = points; }
    void AddPoints(float points) { _points += points; }
    void SetPointsPerSecond(float pointsPerSecond) { PointsPerSecond = pointsPerSecond; }
    void AutoIncrementScore(bool on) { _autoIncrementScore = on; }
    bool autoIncrementScore() const { return _autoIncrementScore; }

    int currentLives() const { return _currentLives; }
    void LoseLife() { --_currentLives; }

    // Stops game time and marks the game paused; nothing happens when it is paused already.
    void Pause();
    // Game time runs again, and a paused game takes back the status it had. Harmless when not paused.
    void UnPause();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    GameStatus _status = GameStatus::BeforeGameStart;
    GameStatus _statusBeforePause = GameStatus::BeforeGameStart;
    float _points = 0;
    int _currentLives = 0;
    bool _autoIncrementScore = false;
};

} // namespace lr
