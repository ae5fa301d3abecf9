/*
 * Holds the choice under an inactive parent that outlives scenes; that parent is made on first
 * need.
 */
#include "platform/framework/CharacterSelector.h"

#include "platform/core/World.h"

namespace lr {

void CharacterSelector::Select(const GameObject& character) {
    Clear();
    if (!_holder) {
        GameObject* holder = world().CreateObject("SelectedCharacter");
        // Switched off before the copy is made beneath it, so Instantiate does not run the copy's
        // OnCreate steps.
        holder->SetActive(false);
        world().KeepAcrossScenes(*holder);
        _holder = holder;
    }
    GameObject* copy = world().Instantiate(character, &_holder->transform());
    copy->transform().SetLocalPosition(glm::vec3(0.0f));
    _character = copy;
}

void CharacterSelector::Clear() {
    if (GameObject* character = _character.get())
        world().Destroy(character);
    // Destroy waits for the end of the frame, so the handle is emptied here to make
    // storedCharacter() null at once.
    _character.Reset();
}

} // namespace lr
