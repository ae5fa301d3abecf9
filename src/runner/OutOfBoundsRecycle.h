#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace lr {
class PoolableObject;
}

namespace lr::Runner {

// Sends its pooled object back to its pool once the object has left the level manager's recycle zone, grown by
// DestroyDistanceBehindBounds on every side.
class OutOfBoundsRecycle : public Behaviour {
public:
    float DestroyDistanceBehindBounds = 5; // world units

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<PoolableObject> _poolable;
    bool _warned = false;
};

} // namespace lr::Runner
