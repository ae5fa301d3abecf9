#pragma once

#include "platform/media/Renderer.h"

#include <string>

namespace lr {

// Draws a flat picture in its object's x-y plane, centred on the object, facing -z.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite, glm::vec2 size = glm::vec2(1.0f), glm::vec4 color = glm::vec4(1.0f))
        : sprite(std::move(sprite)), size(size) {
        this->color = color;
    }

    std::string sprite;   // picture id the renderer looks up, e.g. "heart"; empty draws a plain tinted quad
    glm::vec2 size{1.0f}; // world units before the object's scale
    bool flipX = false;

    MeshBounds bounds() const override;
};

} // namespace lr
