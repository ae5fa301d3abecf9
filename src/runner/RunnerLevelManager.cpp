/*
 * Rebuilds CurrentPlayableCharacters from fresh copies placed at StartingPosition, or at the world
 * origin when there is none. A character stored in the CharacterSelector takes precedence over the
 * PlayableCharacters templates. The event goes out last, so that its listeners find the list
 * filled; with neither a stored character nor any templates, no event is sent.
 */
#include "runner/RunnerLevelManager.h"

#include "platform/core/World.h"
#include "platform/framework/CharacterSelector.h"
#include "platform/framework/GameEvents.h"

namespace lr::Runner {

void RunnerLevelManager::InstantiateCharacters() {
    // Emptied first because this runs again after a lost life, and the earlier characters would
    // otherwise stay listed.
    CurrentPlayableCharacters = {};
    const GameObject* start = StartingPosition.get();
    if (!start) {
        Report("no starting position; the characters start at the origin");
    }
    const glm::vec3 origin = start ? start->transform().position() : glm::vec3(0.0f);
    const glm::quat rotation = start ? start->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

    if (const GameObject* chosen = world().System<CharacterSelector>().storedCharacter()) {
        GameObject* copy = world().Instantiate(*chosen, origin, rotation);
        copy->SetName(chosen->name());
        if (auto* character = copy->GetComponent<PlayableCharacter>()) {
            character->SetInitialPosition(copy->transform().position());
            CurrentPlayableCharacters.emplace_back(character);
        } else {
            Report("the chosen character " + chosen->name() + " has no PlayableCharacter");
        }
    } else {
        if (PlayableCharacters.empty())
            return;
        for (size_t i = 0; i < PlayableCharacters.size(); ++i) {
            const PlayableCharacter* original = PlayableCharacters[i].get();
            if (!original)
                continue;
            // The place follows the slot's index, so an empty slot leaves a gap: with a spacing of
            // 1 and the second of three slots empty, the copies stand at x offsets 0 and 2.
            const glm::vec3 at = origin + glm::vec3(DistanceBetweenCharacters * static_cast<float>(i), 0.0f, 0.0f);
            PlayableCharacter* character = world().Instantiate(*original, at, rotation);
            character->SetInitialPosition(at);
            CurrentPlayableCharacters.emplace_back(character);
        }
    }
    world().System<GameEvents>().Send("PlayableCharactersInstantiated");
}

} // namespace lr::Runner
