#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace lr {

// The character the player chose on a selection screen, kept across scene changes so that the next scene's level
// manager can create it. The choice is held as a copy, switched off and kept outside every scene, so choosing on
// one screen and playing on another needs no shared templates.
class CharacterSelector : public Service {
public:
    explicit CharacterSelector(World& world) : Service(world) {}

    // Keeps a copy of `character` (a template or a live object) as the choice, in place of any earlier one.
    void Select(const GameObject& character);
    void Clear();
    // The chosen character to copy, or null when none has been chosen.
    GameObject* storedCharacter() const { return _character.get(); }

private:
    Ref<GameObject> _holder; // switched off, kept across scenes
    Ref<GameObject> _character;
};

} // namespace lr
