/*
 * Turns an object a little each frame: 180 degrees per second over 0.02 seconds gives 3.6 degrees.
 */
#include "platform/media/Spinner.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <glm/gtc/quaternion.hpp>

namespace lr {

void Spinner::OnFrame() {
    const float step = degreesPerSecond * world().clock().deltaTime();
    const float length = glm::length(axis);
    // The negated test also turns away a NaN length, and a zero axis cannot be normalised.
    if (step == 0.0f || !(length > 0.0f))
        return;
    Transform& own = transform();
    own.SetLocalRotation(glm::angleAxis(glm::radians(step), axis / length) * own.localRotation());
}

} // namespace lr
