#include "road/SpawnedCarBody.h"

#include "platform/core/World.h"
#include "platform/physics/Contact.h"
#include "road/SpawnedCar.h"

namespace lr {

void SpawnedCarBody::SetHorizontalOffset(float offset) {
    if (!GameModel)
        return;
    Transform& model = GameModel->transform();
    glm::vec3 position = model.position();
    position.x = transform().position().x + offset;
    model.SetPosition(position);
}

void SpawnedCarBody::OnContactEnter(const Contact& contact) {
    if (contact.otherObject && contact.otherObject->GetComponent<SpawnedCar>())
        world().Destroy(&gameObject());
}

} // namespace lr
