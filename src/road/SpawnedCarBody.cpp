/*
 * Shifts its model with the car's own placement code, and destroys its object on contact with an
 * object that carries a SpawnedCar.
 */
#include "road/SpawnedCarBody.h"

#include "platform/core/World.h"
#include "platform/physics/Contact.h"
#include "road/SpawnedCar.h"

namespace lr {

void SpawnedCarBody::SetHorizontalOffset(float offset) {
    SpawnedCar::PlaceModel(transform(), GameModel.get(), offset);
}

void SpawnedCarBody::OnContactEnter(const Contact& contact) {
    if (contact.otherObject && contact.otherObject->GetComponent<SpawnedCar>())
        world().Destroy(&gameObject());
}

} // namespace lr
