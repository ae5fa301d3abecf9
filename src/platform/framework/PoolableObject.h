#pragma once

#include "platform/framework/ObjectBounds.h"
#include "platform/spline/SplineEvent.h"

namespace lr {

// An object that an ObjectPool hands out. A spawner places it and switches it on; Recycle switches it off, which
// is how it goes back into its pool.
class PoolableObject : public ObjectBounds {
public:
    // Raised by a spawner once the object has been placed and switched on.
    SplineEvent OnSpawnComplete;

    void TriggerOnSpawnComplete();
    void Recycle();
};

} // namespace lr
