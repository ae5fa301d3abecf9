#include "platform/tween/TweenState.h"

#include "platform/core/GameObject.h"

namespace lr {
namespace {

// Accumulated frame times fall a hair short of round durations (30 frames of 1/60 s against 0.5 s).
constexpr double kEndEpsilon = 1e-6;

glm::quat ShortestSlerp(glm::quat from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f)
        to = -to; // q and -q are the same rotation; take the one nearer `from`
    return glm::slerp(from, to, t);
}

} // namespace

TweenState::TweenState(Kind kind, Transform& target, float seconds, int64_t createdFrame)
    : _kind(kind), _target(&target), _targetName(target.gameObject().name()),
      _duration(seconds > 0.0f ? seconds : 0.0f), _createdFrame(createdFrame) {}

bool TweenState::targetAlive() const {
    Transform* target = _target.get();
    return target && !target->destroyed();
}

TweenState::Step TweenState::Advance(float dt) {
    if (_done)
        return Step::TargetGone;
    if (!targetAlive()) {
        _done = true;
        return Step::TargetGone;
    }
    // At time scale 0 a tween stands still and leaves its target alone, even one with no length.
    if (!(dt > 0.0f))
        return Step::Running;
    _elapsed += dt;
    bool atEnd = _duration <= 0.0f || _elapsed + kEndEpsilon >= _duration;
    float eased = atEnd ? 1.0f : EaseProgress(ease, static_cast<float>(_elapsed / _duration));
    Apply(*_target.get(), eased, atEnd);
    if (!atEnd)
        return Step::Running;
    _done = true;
    return Step::Finished;
}

void TweenState::Apply(Transform& target, float eased, bool atEnd) const {
    switch (_kind) {
    case Kind::Scale:
        target.SetLocalScale(atEnd ? toValue : glm::mix(fromValue, toValue, eased));
        break;
    case Kind::Move:
        target.SetPosition(atEnd ? toValue : glm::mix(fromValue, toValue, eased));
        break;
    case Kind::LocalMove: {
        glm::vec3 position = atEnd ? toValue : glm::mix(fromValue, toValue, eased);
        target.SetLocalPosition(snapping ? glm::round(position) : position);
        break;
    }
    case Kind::Rotate:
        target.SetRotation(atEnd ? toRotation : ShortestSlerp(fromRotation, toRotation, eased));
        break;
    case Kind::LocalPath:
        target.SetLocalPosition(atEnd ? path->end() : path->PositionAt(eased));
        if (lookAt)
            target.LookAt(*lookAt);
        break;
    }
}

} // namespace lr
