/*
 * Moves its object each frame by direction, speed and level speed. The speed set at creation is
 * kept aside, because acceleration changes the live one and each enabling must start afresh.
 */
#include "runner/MovingObject.h"

#include "platform/core/World.h"
#include "platform/framework/LevelManager.h"

namespace lr::Runner {

void MovingObject::OnCreate() {
    _initialSpeed = Speed;
}

void MovingObject::OnEnable() {
    Speed = _initialSpeed;
}

void MovingObject::SetDirection(glm::vec3 newDirection) {
    if (DirectionCanBeChangedBySpawner)
        Direction = newDirection;
}

void MovingObject::Move() {
    const float frameTime = world().clock().deltaTime();
    // Speed 10 at level speed 6 gives 6 units per second, if Direction has length 1.
    glm::vec3 movement = Direction * (Speed / 10.0f);
    if (const LevelManager* level = world().Singleton<LevelManager>())
        movement *= level->Speed;
    movement *= frameTime;
    _movement = movement;
    transform().Translate(movement, MovementSpace);
    Speed += Acceleration * frameTime;
}

} // namespace lr::Runner
