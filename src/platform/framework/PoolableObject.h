#pragma once

#include "platform/core/Signal.h"
#include "platform/framework/ObjectBounds.h"

namespace lr {

// An object that an ObjectPool hands out. A spawner places it and switches it on; Recycle switches it off, which
// is how it goes back into its pool.
class PoolableObject : public ObjectBounds {
public:
    // Raised by a spawner once the object has been placed and switched on.
    Signal<> OnSpawnComplete{"spawn-complete"};

    void TriggerOnSpawnComplete();
    void Recycle();
};

} // namespace lr
