/*
 * Tracks a round's status, lives and points, adding points by frame time while the game is in
 * progress and submitting them when it ends.
 */
#include "platform/framework/GameManager.h"

#include "platform/core/World.h"
#include "platform/framework/HighScore.h"

namespace lr {

std::string_view StatusName(GameStatus status) {
    switch (status) {
    case GameStatus::BeforeGameStart:
        return "BeforeGameStart";
    case GameStatus::GameInProgress:
        return "GameInProgress";
    case GameStatus::Paused:
        return "Paused";
    case GameStatus::LifeLost:
        return "LifeLost";
    case GameStatus::GameOver:
        return "GameOver";
    }
    return "Unknown";
}

void GameManager::OnCreate() {
    _currentLives = TotalLives;
}

void GameManager::OnFrame() {
    if (_autoIncrementScore && _status == GameStatus::GameInProgress)
        _points += PointsPerSecond * world().clock().deltaTime();
}

void GameManager::SetStatus(GameStatus status) {
    // Compared before _status is overwritten: setting GameOver again while it is already the
    // status submits nothing.
    const bool endsTheRound = status == GameStatus::GameOver && _status != GameStatus::GameOver;
    _status = status;
    if (endsTheRound)
        HighScore::Submit(world(), _points);
}

void GameManager::Pause() {
    // A second Pause would otherwise save Paused as the status to return to.
    if (_status == GameStatus::Paused)
        return;
    _statusBeforePause = _status;
    _status = GameStatus::Paused;
    world().clock().SetTimeScale(0.0f);
}

void GameManager::UnPause() {
    world().clock().SetTimeScale(1.0f);
    // A status set during the pause is kept, while the time scale becomes 1 either way, whatever
    // it was before.
    if (_status == GameStatus::Paused)
        _status = _statusBeforePause;
}

} // namespace lr
