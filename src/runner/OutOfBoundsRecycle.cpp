/*
 * Asks the level manager each frame whether the object's bounds have left the recycle zone, and
 * recycles it if so. The poolable is looked up once, at creation.
 */
#include "runner/OutOfBoundsRecycle.h"

#include "platform/core/World.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/PoolableObject.h"

namespace lr::Runner {

void OutOfBoundsRecycle::OnCreate() {
    _poolable = gameObject().GetComponent<PoolableObject>();
}

void OutOfBoundsRecycle::OnFrame() {
    PoolableObject* poolable = _poolable.get();
    LevelManager* level = world().Singleton<LevelManager>();
    if (!poolable || !level) {
        // This runs every frame, so the flag limits the report to one. The level manager is looked
        // up anew each time, so recycling begins if one appears.
        if (!_warned) {
            _warned = true;
            Report(std::string(!poolable ? "no PoolableObject on it" : "no level manager in the scene") +
                   "; it is never recycled");
        }
        return;
    }
    if (level->CheckRecycleCondition(poolable->GetBounds(), DestroyDistanceBehindBounds))
        poolable->Recycle();
}

} // namespace lr::Runner
