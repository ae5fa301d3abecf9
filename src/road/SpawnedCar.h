#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace lr {

class SplineFollower;

// On the root of each car, beside its spline follower.
class SpawnedCar : public Behaviour {
public:
    Ref<GameObject> GameModel; // the visible model, below the car's root
    float currentOffset = 0;   // the lane offset applied

    void SetHorizontalOffset(float offset);
    // Moves `model` to world x = the x of `root` + `offset`, keeping its y and z.
    static void PlaceModel(const Transform& root, GameObject* model, float offset);

protected:
    void OnSceneStart() override;

private:
    void OnEndRoad();

    Ref<SplineFollower> _follower; // the car's follower, found when the scene starts
};

} // namespace lr
