/*
 * Tweens the shield's visual between zero and the scale recorded at scene start, which has to be
 * read before the first shrink changes it; with no visual set, the operations do nothing.
 */
#include "player/ShieldControl.h"

#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace lr {

void ShieldControl::OnSceneStart() {
    if (GameObject* visual = shieldRender.get())
        _defaultScale = visual->transform().localScale();
}

void ShieldControl::DisableShield() {
    if (GameObject* visual = shieldRender.get())
        world().System<TweenSystem>().ScaleTo(visual->transform(), glm::vec3(0.0f), kScaleSeconds);
}

void ShieldControl::EnableShield() {
    if (GameObject* visual = shieldRender.get())
        world().System<TweenSystem>().ScaleTo(visual->transform(), _defaultScale, kScaleSeconds);
}

} // namespace lr
