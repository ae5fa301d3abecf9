#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

#include <cassert>

namespace lr {

GameObject& Component::gameObject() const {
    assert(_gameObject && "component is not attached to an object");
    return *_gameObject;
}

Transform& Component::transform() const { return gameObject().transform(); }

World& Component::world() const { return gameObject().world(); }

} // namespace lr
