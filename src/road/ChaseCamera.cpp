/*
 * Chooses the rider in the frame step and places the camera in the late step, after the riders'
 * own frame steps have moved them.
 */
#include "road/ChaseCamera.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace lr {

void ChaseCamera::Next() {
    if (!Targets.empty())
        _current = (_current + 1) % static_cast<int>(Targets.size());
}

void ChaseCamera::OnFrame() {
    if (world().input().ActionWentDown("MainAction"))
        Next();
}

void ChaseCamera::OnLateFrame() {
    if (Targets.empty())
        return;
    const GameObject* target = Targets[static_cast<size_t>(_current)].get();
    // A missing rider leaves the camera and caption as they were.
    if (!target)
        return;
    transform().SetPosition(target->transform().position() + Offset);
    transform().SetEulerAngles({Pitch, 0.0f, 0.0f});
    if (Text* caption = Caption.get(); caption && static_cast<size_t>(_current) < TargetNames.size())
        caption->text = TargetNames[static_cast<size_t>(_current)];
}

} // namespace lr
