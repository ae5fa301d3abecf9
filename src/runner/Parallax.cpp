/*
 * Scrolls an object and its copy as one endless strip. Scene start measures the width, remembers
 * the starting position and makes the copy. Each frame then moves both by the same step and, once
 * the object is more than a width from its start, shifts both back together so their spacing
 * holds.
 */
#include "runner/Parallax.h"

#include "platform/core/World.h"
#include "platform/framework/LevelManager.h"

namespace lr::Runner {

namespace {

// The scrolling axis of a direction: 0 (x), 1 (y) or 2 (z).
int AxisOf(PossibleDirections direction) {
    switch (direction) {
    case PossibleDirections::Up:
    case PossibleDirections::Down:
        return 1;
    case PossibleDirections::Forwards:
    case PossibleDirections::Backwards:
        return 2;
    default:
        return 0;
    }
}

glm::vec3 UnitOf(PossibleDirections direction) {
    switch (direction) {
    case PossibleDirections::Left:
        return {-1, 0, 0};
    case PossibleDirections::Right:
        return {1, 0, 0};
    case PossibleDirections::Up:
        return {0, 1, 0};
    case PossibleDirections::Down:
        return {0, -1, 0};
    case PossibleDirections::Forwards:
        return {0, 0, 1};
    case PossibleDirections::Backwards:
        return {0, 0, -1};
    }
    return glm::vec3(0.0f);
}

} // namespace

void Parallax::OnSceneStart() {
    const int axis = AxisOf(ParallaxDirection);
    // Measured before the copy exists; the spacing, the reset test and the jump back all use this
    // one value.
    _width = GetBounds().size()[axis];
    const glm::vec3 position = transform().position();
    _newPosition = position;
    // The copy goes on the positive side whichever way the strip scrolls. Scrolling left with
    // width 20, the object starts at 0 and the copy at 20; when the object reaches -20, the copy
    // stands at 0.
    _newPosition[axis] += _width;
    _direction = UnitOf(ParallaxDirection);
    _initialPosition = position;

    GameObject* copy = world().Instantiate(gameObject(), _newPosition, transform().rotation());
    // Only this object's behaviour drives the pair: the copy's is switched off before it can start, and removed.
    if (auto* copied = copy->GetComponent<Parallax>()) {
        copied->SetEnabled(false);
        world().Destroy(copied);
    }
    _clone = copy;
}

void Parallax::OnFrame() {
    glm::vec3 movement = _direction * (ParallaxSpeed / 10.0f);
    if (const LevelManager* level = world().Singleton<LevelManager>())
        movement *= level->Speed;
    movement *= world().clock().deltaTime();
    _movement = movement;
    if (GameObject* copy = _clone.get())
        copy->transform().Translate(movement, Space::Self);
    transform().Translate(movement, Space::Self);

    if (ShouldResetPosition()) {
        // Going back by exactly one width keeps the overshoot: from a start of 0 with width 20,
        // -20.1 becomes -0.1, not 0, so the scroll doesn't stutter. One jump at most is made per
        // frame.
        transform().Translate(-_direction * _width, Space::Self);
        if (GameObject* copy = _clone.get())
            copy->transform().Translate(-_direction * _width, Space::Self);
    }
}

// Compares world positions, while the moves follow the object's own axes, so the two must line up.
// The test is strict: exactly one width of travel doesn't reset yet.
bool Parallax::ShouldResetPosition() {
    const glm::vec3 p = transform().position();
    const glm::vec3 i = _initialPosition;
    switch (ParallaxDirection) {
    case PossibleDirections::Left:
        return p.x + _width < i.x;
    case PossibleDirections::Right:
        return p.x - _width > i.x;
    case PossibleDirections::Up:
        return p.y - _width > i.y;
    case PossibleDirections::Down:
        return p.y + _width < i.y;
    case PossibleDirections::Forwards:
        return p.z - _width > i.z;
    case PossibleDirections::Backwards:
        return p.z + _width < i.z;
    }
    return false;
}

} // namespace lr::Runner
