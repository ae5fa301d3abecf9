/*
 * Keeps switched-off copies of a template and lends them out. A copy's active flag is the only
 * record of whether it is out, so callers return one by switching it off.
 */
#include "platform/framework/ObjectPool.h"

#include "platform/core/World.h"

#include <algorithm>

namespace lr {

void ObjectPool::OnCreate() {
    for (int i = 0; i < Size; ++i) {
        // A missing template fails for every copy alike, so the first failure ends the filling.
        if (!AddCopy())
            return;
    }
}

GameObject* ObjectPool::AddCopy() {
    const GameObject* original = Template.get();
    if (!original) {
        if (!_warned) {
            _warned = true;
            Report("no template to copy; the pool is empty");
        }
        return nullptr;
    }
    GameObject* copy = world().Instantiate(*original);
    copy->SetActive(false);
    _objects.emplace_back(copy);
    return copy;
}

GameObject* ObjectPool::GetPooledGameObject() {
    for (const Ref<GameObject>& object : _objects) {
        GameObject* pooled = object.get();
        // The copy is not reserved here: until the caller switches it on, the next call returns
        // the same one. Copies already destroyed or about to be are passed over.
        if (pooled && !pooled->activeSelf() && !pooled->destroyPending())
            return pooled;
    }
    return CanGrow ? AddCopy() : nullptr;
}

int ObjectPool::activeCount() const {
    return static_cast<int>(std::count_if(_objects.begin(), _objects.end(), [](const Ref<GameObject>& object) {
        return object && object->activeSelf() && !object->destroyPending();
    }));
}

int ObjectPool::count() const {
    return static_cast<int>(std::count_if(_objects.begin(), _objects.end(),
                                          [](const Ref<GameObject>& object) { return static_cast<bool>(object); }));
}

} // namespace lr
