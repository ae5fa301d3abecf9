/*
 * Reacts to a playable character entering the trigger with an effect, a sound and the derived
 * class's own action, then switches the object off.
 */
#include "platform/framework/Pickable.h"

#include "platform/core/World.h"
#include "platform/framework/PlayableCharacter.h"
#include "platform/framework/SoundManager.h"
#include "platform/physics/Collider.h"

namespace lr {

void Pickable::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().GetComponent<PlayableCharacter>())
        return;
    const glm::vec3 position = transform().position();
    if (const GameObject* effect = PickEffect.get())
        world().Instantiate(*effect, position, transform().rotation());
    if (PickSound) {
        if (SoundManager* sounds = world().Singleton<SoundManager>())
            sounds->PlaySound(PickSound, position);
    }
    // Runs while the object is still active; switching it off comes last, as that frees it for its
    // pool.
    ObjectPicked();
    gameObject().SetActive(false);
}

} // namespace lr
