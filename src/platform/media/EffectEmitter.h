#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

#include <string>

namespace lr {

// A visual effect (dust, lightning, sparks, an explosion). It has no effect on play: the renderer draws it while
// it is emitting. It starts each time its object becomes active (showing the object shows the effect) and when
// Play() is called; it runs for `duration` game seconds, or for as long as it is shown when `duration` is 0.
class EffectEmitter : public Behaviour {
public:
    EffectEmitter() = default;
    explicit EffectEmitter(std::string kind, glm::vec4 color = glm::vec4(1.0f), float size = 1.0f,
                           float duration = 0.0f)
        : kind(std::move(kind)), color(color), size(size), duration(duration) {}
    // A copy keeps the designer values and starts afresh.
    EffectEmitter(const EffectEmitter& other);

    std::string kind;      // what the renderer draws, e.g. "dust", "lightning", "explosion"
    glm::vec4 color{1.0f}; // RGBA, 0..1
    float size = 1.0f;     // world units across
    float duration = 0.0f; // game seconds; 0 runs while shown

    void Play();
    void Stop();
    // Shown, not stopped, and within its duration.
    bool emitting() const;
    // Game seconds since it last started.
    float age() const;

protected:
    void OnEnable() override;

private:
    double _startTime = 0.0;
    bool _stopped = false;
};

} // namespace lr
