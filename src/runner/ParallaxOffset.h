#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace lr {
class RawImage;
class Renderer;
} // namespace lr

namespace lr::Runner {

// Scrolls the texture of its object's renderer (or, without one, of its interface raw image) by moving the
// material's texture offset in step with the level: Speed / 300 texture widths per second per unit of level speed.
// The offset wraps back by one width at most once a frame.
class ParallaxOffset : public Behaviour {
public:
    float Speed = 0;

    static Ref<ParallaxOffset> CurrentParallaxOffset; // the one that started last

    float offset() const { return _position; }

protected:
    void OnSceneStart() override;
    void OnFrame() override;

    Ref<RawImage> _rawImage;
    Ref<Renderer> _renderer;
    glm::vec2 _newOffset{0.0f};
    float _position = 0;
    float yOffset = 0;
};

} // namespace lr::Runner
