#include "road/RoadBlock.h"

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplinePath.h"

namespace lr {

void RoadBlock::OnCreate() {
    const SplinePath* path = spline.get();
    if (!path) {
        _calculatedLength = length;
        return;
    }
    if (const auto* box = path->gameObject().GetComponent<BoxCollider>()) {
        // The box's own size, before any scale: the block is as long as its designer box.
        _calculatedLength = box->size.z - 0.1f;
        return;
    }
    Report("its spline path on " + path->gameObject().name() + " has no box collider to measure; using length " +
           std::to_string(length));
    _calculatedLength = length;
}

} // namespace lr
