#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace lr {

class AudioSource;
struct Contact;

// One bomb of an enemy's volley: a ball that rolls back toward the rider. Touching the rider hurts it unless the
// rider is protected; touching the shield only shakes the phone. Either way the bomb goes off: it shows its
// explosion, plays its sound and vanishes, and is removed a second later.
class Bomb : public Behaviour {
public:
    static constexpr float kAfterExplosionSeconds = 1.0f; // game seconds from going off to removal

    Ref<GameObject> explosionParticle; // template shown where the bomb goes off
    Ref<AudioSource> src;

    bool exploded() const { return _exploded; }

protected:
    void OnSceneStart() override;
    void OnContactEnter(const Contact& contact) override;

private:
    void Explode();

    bool _exploded = false;
};

} // namespace lr
