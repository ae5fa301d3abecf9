#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace lr {

// Copies of one template, made when the pool is created and kept switched off until they are handed out. An
// object is back in the pool as soon as it is switched off again, so nothing is destroyed while a scene plays.
class ObjectPool : public Behaviour {
public:
    Ref<GameObject> Template; // what the pool holds copies of
    int Size = 10;            // copies made when the pool is created
    bool CanGrow = true;      // make another copy when every one is out

    // A switched-off copy, ready to be placed and switched on; null when all are out and the pool may not grow.
    GameObject* GetPooledGameObject();

    // Copies out of the pool (switched on) and in all.
    int activeCount() const;
    int count() const;

protected:
    void OnCreate() override;

private:
    GameObject* AddCopy();

    std::vector<Ref<GameObject>> _objects;
    bool _warned = false;
};

} // namespace lr
