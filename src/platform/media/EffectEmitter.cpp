/*
 * Works out on demand whether an effect shows, from a start time on the world clock and a stop
 * flag; nothing ticks between calls.
 */
#include "platform/media/EffectEmitter.h"

#include "platform/core/World.h"

namespace lr {

// _startTime and _stopped keep their defaults, so a copy of a stopped emitter is not stopped.
EffectEmitter::EffectEmitter(const EffectEmitter& other)
    : Behaviour(other), kind(other.kind), color(other.color), size(other.size), duration(other.duration) {}

void EffectEmitter::Play() {
    _stopped = false;
    _startTime = world().clock().time();
}

void EffectEmitter::Stop() {
    _stopped = true;
}

bool EffectEmitter::emitting() const {
    if (_stopped || !isActiveAndEnabled())
        return false;
    return duration <= 0.0f || age() < duration;
}

float EffectEmitter::age() const {
    return static_cast<float>(world().clock().time() - _startTime);
}

void EffectEmitter::OnEnable() {
    Play();
}

} // namespace lr
