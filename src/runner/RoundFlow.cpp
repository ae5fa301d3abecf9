/*
 * Turns the life-lost and game-over events into timed steps: a label and a pause before the next
 * life, or a pause before the menu. Both routines check the level manager again after waiting,
 * since the round may have moved on.
 */
#include "runner/RoundFlow.h"

#include "platform/core/World.h"
#include "platform/framework/GameEvents.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/LevelManager.h"

namespace lr::Runner {

void RoundFlow::OnSceneStart() {
    GameEvents& events = world().System<GameEvents>();
    events.Event("LifeLost").Connect(*this, &RoundFlow::OnLifeLost);
    events.Event("GameOver").Connect(*this, &RoundFlow::OnGameOver);
}

void RoundFlow::OnLifeLost() {
    StartRoutine("NextLife", NextLife());
}

void RoundFlow::OnGameOver() {
    // Stopped first, so a pending next life can't begin after the game is over. The stopped
    // routine can no longer hide its label, so that is done here.
    StopRoutine("NextLife");
    if (GameObject* label = LifeLostLabel.get())
        label->SetActive(false);
    StartRoutine("BackToMenu", BackToMenu());
}

Routine RoundFlow::NextLife() {
    if (GameObject* label = LifeLostLabel.get())
        label->SetActive(true);
    co_await Wait::GameSeconds(LifeLostPause);
    if (GameObject* label = LifeLostLabel.get())
        label->SetActive(false);
    const GameManager* game = world().Singleton<GameManager>();
    LevelManager* level = world().Singleton<LevelManager>();
    // Only a round still in the life-lost state goes on; without a game manager that check is
    // skipped.
    if (level && !level->leaving() && (!game || game->status() == GameStatus::LifeLost))
        level->LifeLostAction();
}

Routine RoundFlow::BackToMenu() {
    co_await Wait::GameSeconds(GameOverPause);
    LevelManager* level = world().Singleton<LevelManager>();
    if (level && !level->leaving())
        level->GotoLevel(MenuScene);
}

void RoundFlow::OnLateFrame() {
    GameObject* label = SpeedUpLabel.get();
    const LevelManager* level = world().Singleton<LevelManager>();
    // Set every frame, so the label follows the speed factor both on and off.
    if (label && level)
        label->SetActive(level->temporarySpeedFactorActive());
}

} // namespace lr::Runner
