#include "platform/media/CameraState.h"

#include "platform/core/World.h"
#include "platform/media/Camera.h"

namespace lr {

std::optional<CameraState> DescribeMainCamera(World& world) {
    Camera* camera = Camera::Main(world);
    if (!camera)
        return std::nullopt;
    return CameraState{camera->transform().position(), camera->fieldOfView};
}

} // namespace lr
