#include "platform/tween/TweenAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace lr {
namespace {

// A fixed pseudo-random number in [0, 1) for a knot and axis, so that every play of a step shakes alike and the
// effect draws nothing from the game's random generator.
float Noise(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return static_cast<float>(n & 0xffffffu) / static_cast<float>(0x1000000u);
}

} // namespace

TweenAnimation::TweenAnimation(const TweenAnimation& other) : Behaviour(other), steps(other.steps) {}

void TweenAnimation::OnEnable() {
    world().System<TweenSystem>().Register(*this);
}

void TweenAnimation::OnDisable() {
    if (_playing) {
        ReleasePosition();
        ReleaseRotation();
        _playing = false;
    }
    if (auto* system = world().FindSystem<TweenSystem>())
        system->Unregister(*this);
}

void TweenAnimation::Play() {
    if (!isActiveAndEnabled()) {
        Report("not played: it is not enabled on an active object");
        return;
    }
    ReleasePosition();
    ReleaseRotation();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (!(step.duration > 0.0f)) {
            std::ostringstream line;
            line << "step " << i << " has duration " << step.duration << " s, which is not positive; it is skipped";
            Report(line.str());
        }
        if (step.vibrato < 1) {
            Report("step " + std::to_string(i) + " has vibrato " + std::to_string(step.vibrato) + "; using 1");
        }
    }
    _playing = !steps.empty();
    _step = 0;
    _stepTime = 0.0;
    _playFrame = world().clock().frame();
}

void TweenAnimation::Advance(float dt) {
    if (!_playing || dt <= 0.0f || world().clock().frame() == _playFrame)
        return;
    _stepTime += dt;
    while (_step < steps.size()) {
        float duration = steps[_step].duration > 0.0f ? steps[_step].duration : 0.0f; // bad ones are skipped
        if (_stepTime < duration)
            break;
        _stepTime -= duration;
        ++_step;
    }
    if (_step >= steps.size()) {
        ReleasePosition();
        ReleaseRotation();
        _playing = false;
        return;
    }
    const Step& step = steps[_step];
    glm::vec3 offset = OffsetAt(step, _stepTime);
    if (step.kind == Kind::ShakePosition) {
        ReleaseRotation();
        PutPosition(offset);
    } else {
        ReleasePosition();
        PutRotation(Transform::EulerToQuat(offset));
    }
}

glm::vec3 TweenAnimation::OffsetAt(const Step& step, double time) const {
    // Knots at even times through the step: none at the start and end, and in between an offset on alternating
    // sides of the pose on each axis, shrinking toward the end. The shake moves in straight lines between them.
    const int knots = std::max(step.vibrato, 1) + 1; // segments between knots
    auto knot = [&](int i) {
        if (i <= 0 || i >= knots)
            return glm::vec3(0.0f);
        glm::vec3 swing;
        for (int axis = 0; axis < 3; ++axis) {
            float side = Noise(uint32_t(axis) * 7919u) < 0.5f ? -1.0f : 1.0f;
            if (i % 2 == 0)
                side = -side;
            swing[axis] = side * (0.5f + 0.5f * Noise(uint32_t(i) * 3u + uint32_t(axis) + 101u));
        }
        float fade = 1.0f - float(i) / float(knots);
        return swing * step.strength * fade;
    };
    double along = std::clamp(time / step.duration, 0.0, 1.0) * knots;
    int i = std::min(static_cast<int>(std::floor(along)), knots - 1);
    return glm::mix(knot(i), knot(i + 1), static_cast<float>(along - i));
}

void TweenAnimation::PutPosition(glm::vec3 offset) {
    Transform& t = transform();
    // Anything that set the position since our last write set a clean pose: shake around that one.
    if (!_shakingPosition || t.localPosition() != _writtenPosition)
        _basePosition = t.localPosition();
    t.SetLocalPosition(_basePosition + offset);
    _writtenPosition = t.localPosition();
    _shakingPosition = true;
}

void TweenAnimation::PutRotation(glm::quat offset) {
    Transform& t = transform();
    if (!_shakingRotation || t.localRotation() != _writtenRotation)
        _baseRotation = t.localRotation();
    t.SetLocalRotation(_baseRotation * offset);
    _writtenRotation = t.localRotation();
    _shakingRotation = true;
}

void TweenAnimation::ReleasePosition() {
    if (!_shakingPosition)
        return;
    Transform& t = transform();
    if (t.localPosition() == _writtenPosition)
        t.SetLocalPosition(_basePosition);
    _shakingPosition = false;
}

void TweenAnimation::ReleaseRotation() {
    if (!_shakingRotation)
        return;
    Transform& t = transform();
    if (t.localRotation() == _writtenRotation)
        t.SetLocalRotation(_baseRotation);
    _shakingRotation = false;
}

} // namespace lr
