#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"

namespace lr {

// Base of things a playable character picks up by touching them: when a collider whose object carries a
// PlayableCharacter enters this object's trigger, the pick effect is copied here, the pick sound plays through
// the scene's SoundManager, ObjectPicked() runs and the object is switched off (not destroyed, so that a pool can
// hand it out again).
class Pickable : public Behaviour {
public:
    Ref<GameObject> PickEffect; // template copied at the object's position and rotation; may be empty
    AudioClipPtr PickSound;     // may be empty

protected:
    // What picking this up does.
    virtual void ObjectPicked() {}

    void OnTriggerEnter(Collider& other) override;
};

} // namespace lr
