#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace lr::Runner {

// Carries a round of the runner demo on by itself, so that a round left alone runs to its end: after a lost life
// the next character comes (through the level manager's LifeLostAction) after a short pause, and after the game
// over the round goes back to MenuScene unless the player has left already. While the level runs sped up, a
// label says so.
class RoundFlow : public Behaviour {
public:
    float LifeLostPause = 1.5f; // game seconds from a lost life to the next countdown
    float GameOverPause = 6.0f; // game seconds from the game over to the menu
    std::string MenuScene = "StartScreen";
    Ref<GameObject> LifeLostLabel; // shown between a lost life and the next countdown
    Ref<GameObject> SpeedUpLabel;  // shown while a speed bonus runs

protected:
    void OnSceneStart() override;
    void OnLateFrame() override;

private:
    void OnLifeLost();
    void OnGameOver();
    Routine NextLife();
    Routine BackToMenu();
};

} // namespace lr::Runner
