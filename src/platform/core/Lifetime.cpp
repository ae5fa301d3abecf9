/*
 * Schedules its object's destruction at scene start; negative or NaN seconds count as zero.
 */
#include "platform/core/Lifetime.h"

#include "platform/core/World.h"

namespace lr {

void Lifetime::OnSceneStart() {
    world().Destroy(&gameObject(), seconds > 0.0f ? seconds : 0.0f);
}

} // namespace lr
