/*
 * Drives a round from scene start to scene exit. OnSceneStart resets the level and calls
 * PrepareStart, which reaches LevelStart directly or through the countdown routine, while OnFrame
 * advances speed, distance and time whatever the game status is. A kill runs through
 * KillCharacterCo to AllCharactersAreDead, which takes a life; LifeLostAction then prepares the
 * level again, and GameOverAction reloads the scene. The game and interface managers are looked up
 * at each use, and the steps that need an absent one are skipped.
 */
#include "platform/framework/LevelManager.h"

#include "platform/core/World.h"
#include "platform/framework/GameEvents.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/InterfaceManager.h"
#include "platform/framework/LoadingScreen.h"
#include "platform/media/Camera.h"

#include <algorithm>

namespace lr {

GameManager* LevelManager::Game() {
    GameManager* game = world().Singleton<GameManager>();
    // OnFrame asks every frame, so without the flag a scene with no game manager would log this
    // endlessly.
    if (!game && !_warnedNoGame) {
        _warnedNoGame = true;
        Report("no game manager in the scene; no status, points or lives are kept");
    }
    return game;
}

InterfaceManager* LevelManager::Interface() {
    return world().Singleton<InterfaceManager>();
}

void LevelManager::OnSceneStart() {
    Speed = InitialSpeed;
    DistanceTraveled = 0;
    InstantiateCharacters();
    ManageControlScheme();
    if (GameManager* game = Game()) {
        _savedPoints = game->points();
        game->SetStatus(GameStatus::BeforeGameStart);
        game->SetPointsPerSecond(PointsPerSecond);
    }
    if (InterfaceManager* screen = Interface()) {
        screen->SetLevelName(world().activeSceneName());
        screen->FaderOn(false, IntroFadeDuration);
    }
    // Must come last: without a countdown it starts the level right here, and the BeforeGameStart
    // status set above would otherwise overwrite GameInProgress.
    PrepareStart();
}

void LevelManager::ManageControlScheme() {
    const char* path = nullptr;
    switch (ControlScheme) {
    case Controls::SingleButton:
        path = "Canvas/MainActionButton";
        break;
    case Controls::LeftRight:
        path = "Canvas/LeftRight";
        break;
    case Controls::Swipe:
        path = "Canvas/SwipeZone";
        break;
    case Controls::LeftRightUp:
        return; // no overlay of its own
    }
    if (!path)
        return;
    if (InterfaceManager* screen = Interface()) {
        if (GameObject* overlay = screen->Overlay(path))
            overlay->SetActive(true);
    }
}

void LevelManager::PrepareStart() {
    if (StartCountdown <= 0) {
        LevelStart();
        return;
    }
    // Repeated for ResetLevel, which gets here with the status of the lost life still set.
    if (GameManager* game = Game())
        game->SetStatus(GameStatus::BeforeGameStart);
    StartRoutine("PrepareStartCountdown", PrepareStartCountdown());
}

// With StartCountdown 3 and a start text, it shows 3, 2, 1 and the text for one second each, and
// the level starts after 4 seconds. The waits use game time, so a pause holds the countdown. The
// interface is looked up again after each wait rather than kept as a pointer across it.
Routine LevelManager::PrepareStartCountdown() {
    int countdown = StartCountdown;
    if (InterfaceManager* screen = Interface())
        screen->SetCountdownActive(true);
    while (countdown > 0) {
        if (InterfaceManager* screen = Interface(); screen && screen->HasCountdownText())
            screen->SetCountdownText(std::to_string(countdown));
        --countdown;
        co_await Wait::GameSeconds(1.0);
    }
    if (!StartText.empty()) {
        if (InterfaceManager* screen = Interface(); screen && screen->HasCountdownText())
            screen->SetCountdownText(StartText);
        co_await Wait::GameSeconds(1.0);
    }
    if (InterfaceManager* screen = Interface())
        screen->SetCountdownActive(false);
    LevelStart();
}

void LevelManager::LevelStart() {
    if (GameManager* game = Game()) {
        game->SetStatus(GameStatus::GameInProgress);
        game->AutoIncrementScore(true);
    }
    // Sent after the status change, so that listeners find the game in progress.
    world().System<GameEvents>().Send("GameStart");
}

// Speed, distance and running time carry on; OnSceneStart is what sets the first two back.
void LevelManager::ResetLevel() {
    InstantiateCharacters();
    PrepareStart();
}

void LevelManager::OnFrame() {
    if (GameManager* game = Game())
        _savedPoints = game->points();
    const GameClock& clock = world().clock();
    // Counted with the physics step, once per frame, as the level's distance has always been counted.
    DistanceTraveled += Speed * clock.fixedDeltaTime();
    // The limit is tested before the step, so the last step can end slightly above it, and a speed
    // raised beyond it by AddSpeed or a multiplier is not pulled back.
    if (Speed < MaximumSpeed)
        Speed += SpeedAcceleration * clock.deltaTime();
    // Runs after the acceleration, so that the frame that ends a multiplier leaves exactly the
    // saved speed.
    HandleSpeedFactor();
    RunningTime += clock.deltaTime();
}

void LevelManager::SetSpeed(float newSpeed) {
    Speed = newSpeed;
}

void LevelManager::AddSpeed(float speedAdded) {
    Speed += speedAdded;
}

void LevelManager::TemporarilyMultiplySpeed(float factor, float duration) {
    _temporarySpeedFactor = factor;
    _temporarySpeedFactorRemainingTime = duration;
    // Only the first of overlapping multipliers saves the speed. At speed 10, a factor of 2 gives
    // 20; a factor of 3 during that time gives 30, not 60, and 10 comes back at the end.
    if (!_temporarySpeedFactorActive)
        _temporarySavedSpeed = Speed;
    _temporarySpeedFactorActive = true;
    Speed = _temporarySavedSpeed * factor;
}

void LevelManager::HandleSpeedFactor() {
    if (!_temporarySpeedFactorActive)
        return;
    // Tested before the time is taken off, so the speed returns on the frame after the time runs
    // out: 0.5 seconds at 0.25 per frame ends on the third call. Changes made by SetSpeed or
    // AddSpeed meanwhile are lost too.
    if (_temporarySpeedFactorRemainingTime <= 0) {
        _temporarySpeedFactorActive = false;
        Speed = _temporarySavedSpeed;
    } else {
        _temporarySpeedFactorRemainingTime -= world().clock().deltaTime();
    }
}

bool LevelManager::CheckRecycleCondition(const Bounds& objectBounds, float destroyDistance) {
    // Works on a copy, or the zone would grow with every call. Extents are half sizes, so an
    // extent of 20 with a distance of 5 reaches 25 from the centre on both sides.
    _tmpRecycleBounds = RecycleBounds;
    _tmpRecycleBounds.extents += glm::vec3(destroyDistance);
    return !objectBounds.Intersects(_tmpRecycleBounds);
}

bool LevelManager::CheckDeathCondition(const Bounds& objectBounds) {
    return !objectBounds.Intersects(DeathBounds);
}

void LevelManager::GotoLevel(std::string levelName) {
    _leaving = true;
    if (InterfaceManager* screen = Interface())
        screen->FaderOn(true, OutroFadeDuration);
    StartRoutine("GotoLevelCo", GotoLevelCo(std::move(levelName)));
}

Routine LevelManager::GotoLevelCo(std::string levelName) {
    // A wait in game time would not end while game time stands still, so it is skipped then.
    if (world().clock().timeScale() > 0.0f)
        co_await Wait::GameSeconds(OutroFadeDuration);
    // Game time must run again before the load, or the next scene would begin stopped.
    if (GameManager* game = Game())
        game->UnPause();
    LoadingScreen::Load(world(), levelName.empty() ? std::string(kFallbackScene) : levelName);
}

void LevelManager::GameOverAction() {
    // Unpausing first lets GotoLevelCo wait for the fade instead of loading at once.
    if (GameManager* game = Game())
        game->UnPause();
    GotoLevel(world().activeSceneName());
}

void LevelManager::LifeLostAction() {
    ResetLevel();
}

void LevelManager::KillCharacter(PlayableCharacter& player) {
    StartRoutine(KillCharacterCo(Ref<PlayableCharacter>(&player)));
}

Routine LevelManager::KillCharacterCo(Ref<PlayableCharacter> player) {
    // Taken off the list before the wait, so that after two kills in one moment both routines see
    // the shortened list. The Ref lets the character be gone by the time it is used.
    std::erase(CurrentPlayableCharacters, player);
    if (PlayableCharacter* dying = player.get())
        dying->Die();
    co_await Wait::GameSeconds(0);
    // Two kills in the same moment (a character on two obstacles at once, or the last two characters) each get
    // here; only the first ends the life, or one death would cost two lives.
    const GameManager* game = Game();
    const bool lifeAlreadyLost =
        game && (game->status() == GameStatus::LifeLost || game->status() == GameStatus::GameOver);
    if (CurrentPlayableCharacters.empty() && !lifeAlreadyLost)
        AllCharactersAreDead();
}

void LevelManager::AllCharactersAreDead() {
    if (const GameObject* explosion = LifeLostExplosion.get()) {
        // The explosion appears in the middle of the camera's view on the z = 0 plane, or at the
        // origin without a main camera.
        glm::vec3 at(0.0f);
        if (const Camera* camera = Camera::Main(world())) {
            const glm::vec3 eye = camera->transform().position();
            at = glm::vec3(eye.x, eye.y, 0.0f);
        }
        world().Instantiate(*explosion, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    GameManager* game = Game();
    // Set before anything else is told, because KillCharacterCo reads this status to keep a second
    // kill from costing another life.
    if (game)
        game->SetStatus(GameStatus::LifeLost);
    GameEvents& events = world().System<GameEvents>();
    events.Send("LifeLost");
    if (!game)
        return;
    // Puts back the points read in the latest OnFrame, dropping whatever was added since.
    game->SetPoints(_savedPoints);
    game->LoseLife();
    // The last death sends "LifeLost" and then "GameOver". The screen opens before the status
    // changes because the game over records the points as high score, and the screen compares them
    // with the best from before.
    if (game->currentLives() <= 0) {
        if (InterfaceManager* screen = Interface())
            screen->SetGameOverScreen(true);
        game->SetStatus(GameStatus::GameOver);
        events.Send("GameOver");
    }
}

} // namespace lr
