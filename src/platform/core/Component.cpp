/*
 * Reaches the transform, world and log through the owning object, so each of these calls needs an
 * attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"

#include <cassert>

namespace lr {

GameObject& Component::gameObject() const {
    assert(_gameObject && "component is not attached to an object");
    return *_gameObject;
}

Transform& Component::transform() const {
    return gameObject().transform();
}

World& Component::world() const {
    return gameObject().world();
}

void Component::Report(std::string_view message) const {
    // typeid on the dereferenced pointer yields the most derived class, not Component.
    world().log().Write(TypeName(typeid(*this)) + " on " + gameObject().name() + ": " + std::string(message));
}

} // namespace lr
