#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/PlayableCharacter.h"

#include <vector>

namespace lr::Runner {

// The runner module's level manager: the level flow of the framework's level manager, with its own characters.
// When the scene starts, and again after each life lost, it creates the character chosen on another screen (kept
// by the CharacterSelector) or else one copy of each of its PlayableCharacters, and sends
// "PlayableCharactersInstantiated".
class RunnerLevelManager : public LevelManager {
public:
    Ref<GameObject> StartingPosition;                       // where characters are placed
    std::vector<Ref<PlayableCharacter>> PlayableCharacters; // templates, when no character has been chosen
    float DistanceBetweenCharacters = 1;                    // spacing along world x between created characters

    void InstantiateCharacters() override;
};

} // namespace lr::Runner
