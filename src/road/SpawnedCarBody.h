#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace lr {

// A car body that removes itself when it touches a car.
class SpawnedCarBody : public Behaviour {
public:
    Ref<GameObject> GameModel;

    void SetHorizontalOffset(float offset);

protected:
    void OnContactEnter(const Contact& contact) override;
};

} // namespace lr
