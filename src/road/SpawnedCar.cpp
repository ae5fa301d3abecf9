/*
 * Shifts a car's visible model sideways from its root, and sets a fixed rotation offset on the
 * car's spline follower when that reports reaching the beginning of its path.
 */
#include "road/SpawnedCar.h"

#include "platform/spline/SplineFollower.h"

namespace lr {

void SpawnedCar::OnSceneStart() {
    _follower = gameObject().GetComponentInParent<SplineFollower>();
    if (_follower)
        _follower->onBeginningReached.Connect(*this, &SpawnedCar::OnEndRoad);
}

void SpawnedCar::OnEndRoad() {
    if (SplineFollower* follower = _follower.get())
        follower->rotationOffset = glm::vec3(180.0f, 180.0f, 0.0f);
}

void SpawnedCar::SetHorizontalOffset(float offset) {
    currentOffset = offset;
    PlaceModel(transform(), GameModel.get(), offset);
}

void SpawnedCar::PlaceModel(const Transform& root, GameObject* model, float offset) {
    if (!model)
        return;
    glm::vec3 position = model->transform().position();
    // Measured from the root's x, not the model's own, so a repeated call replaces the shift: root
    // x 2 and offset 1.5 give 3.5 every time.
    position.x = root.position().x + offset;
    model->transform().SetPosition(position);
}

} // namespace lr
