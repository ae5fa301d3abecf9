#include "platform/framework/PoolableObject.h"

#include "platform/core/World.h"

namespace lr {

void PoolableObject::TriggerOnSpawnComplete() {
    OnSpawnComplete.Invoke(world().log(), "the spawn-complete handler of " + gameObject().name());
}

void PoolableObject::Recycle() {
    gameObject().SetActive(false);
}

} // namespace lr
