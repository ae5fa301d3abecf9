#include "road/CarCollision.h"

#include "enemy/Enemy.h"
#include "level/GameController.h"
#include "platform/core/ContactInterest.h"
#include "platform/core/World.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "player/LaneRunner.h"
#include "settings/VibrationManager.h"

#include <glm/gtc/quaternion.hpp>

namespace lr {

namespace {
constexpr const char* kShieldTag = "Shield"; // the rider's shield bubble
}

ContactInterest CarCollision::ContactsHeard() const {
    return ContactInterest::Carrying<LaneRunner, Enemy>().OrTagged(kShieldTag);
}

void CarCollision::OnContactEnter(const Contact& contact) {
    GameObject* other = contact.otherObject;
    if (!other)
        return;
    // The rider as the level run holds it: the shield's contact comes from a child object of the rider.
    auto* controller = world().Singleton<GameController>();
    LaneRunner* rider = controller ? controller->laneRunner.get() : nullptr;
    auto* vibration = world().Singleton<VibrationManager>();
    auto popUnlessStunned = [&] {
        if (rider && !rider->isStunned && vibration)
            vibration->VibratePop();
    };

    // Three independent tests: one object could pass more than one.
    if (other->GetComponent<LaneRunner>()) {
        if (rider && !rider->tempImmortal && rider->IsKillable()) {
            rider->Damage();
        } else {
            popUnlessStunned();
        }
        OnHit(contact);
    }
    if (other->GetComponent<Enemy>())
        OnHit(contact);
    if (other->CompareTag(kShieldTag)) {
        if (rider)
            rider->PlayOneShot(rider->shieldDamage);
        popUnlessStunned();
        OnHit(contact);
    }
}

void CarCollision::OnHit(const Contact& hit) {
    _knockedOut = true;
    if (auto* follower = gameObject().GetComponentInParent<SplineFollower>())
        follower->followSpeed = 0.0f;
    if (auto* sprite = gameObject().GetComponentInChildren<SpriteRenderer>())
        sprite->SetEnabled(false);

    GameObject& other = *hit.otherObject;
    if (GameObject* effect = hitParticle.get(); effect && !hit.points.empty()) {
        // Under what hit the car, so that the effect goes along with it.
        GameObject* copy = world().Instantiate(*effect, hit.points.front().point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                               &other.transform());
        copy->SetActive(true);
        world().Destroy(copy, kHitEffectSeconds);
    }

    if (auto* body = gameObject().GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        const glm::vec3 toOther = other.transform().position() - transform().position();
        const float distance = glm::length(toOther);
        // An object at the very centre of the car gives no way to push; the spin still comes.
        if (distance > 0.0f)
            body->AddForce(toOther / distance * kHitForce, ForceMode::Force);
        body->AddTorque(transform().forward() * torquePower, ForceMode::Impulse);
    }

    if (Transform* root = transform().parent())
        world().Destroy(&root->gameObject(), kKnockedOutSeconds);
}

} // namespace lr
