/*
 * Announces a finished spawn to listeners, and retires the object by deactivating it.
 */
#include "platform/framework/PoolableObject.h"

#include "platform/core/World.h"

namespace lr {

void PoolableObject::TriggerOnSpawnComplete() {
    OnSpawnComplete.Emit();
}

void PoolableObject::Recycle() {
    gameObject().SetActive(false);
}

} // namespace lr
