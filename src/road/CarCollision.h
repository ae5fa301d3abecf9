#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace lr {

struct Contact;

// On a car's body (the child of the car's root that carries its collider and rigid body). Whatever touches the
// car - the rider, the rider's shield or the enemy - knocks it out of the traffic: it stops on its path, drops
// into the physics, spins away, shows a hit effect on what hit it and is removed five game seconds later. The
// rider pays a heart for it unless it is protected. Every further touch repeats the whole reaction.
class CarCollision : public Behaviour {
public:
    static constexpr float kHitForce = 1000.0f;       // newtons toward what hit the car, over one physics step
    static constexpr float kHitEffectSeconds = 1.0f;  // game seconds the hit effect is shown
    static constexpr float kKnockedOutSeconds = 5.0f; // game seconds from a hit to the car's removal

    float torquePower = 1000.0f; // angular impulse about the body's forward axis on a hit
    Ref<GameObject> hitParticle; // template of the hit effect

    // Hit at least once, and no longer riding its path.
    bool knockedOut() const { return _knockedOut; }

protected:
    void OnContactEnter(const Contact& contact) override;
    // The rider, its shield and the enemy: the road and the other cars touch it for nothing.
    ContactInterest ContactsHeard() const override;

private:
    void OnHit(const Contact& hit);

    bool _knockedOut = false;
};

} // namespace lr
