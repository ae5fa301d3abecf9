/*
 * Measures an object by its own collider or renderer, and falls back to a box of no size at its
 * position.
 */
#include "platform/framework/ObjectBounds.h"

#include "platform/core/World.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Collider.h"

namespace lr {

Bounds ObjectBounds::GetBounds() const {
    if (BoundsBasedOn == Source::Collider) {
        if (const Collider* collider = gameObject().GetComponent<Collider>())
            return collider->bounds();
    } else if (const Renderer* renderer = gameObject().GetComponent<Renderer>()) {
        MeshBounds box = renderer->bounds();
        return Bounds::FromMinMax(box.min, box.max);
    }
    // Reached only when the chosen component is absent. The flag is mutable because this const
    // method may be asked every frame and should log once.
    if (!_warned) {
        _warned = true;
        Report(std::string("no ") + (BoundsBasedOn == Source::Collider ? "collider" : "renderer") +
               " to measure; taking its position as its bounds");
    }
    return Bounds{transform().position(), glm::vec3(0.0f)};
}

} // namespace lr
