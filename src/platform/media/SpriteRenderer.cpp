/*
 * Bounds a sprite by a box without depth; abs keeps min below max for a negative size.
 */
#include "platform/media/SpriteRenderer.h"

#include "platform/core/Transform.h"

namespace lr {

MeshBounds SpriteRenderer::bounds() const {
    glm::vec3 half(glm::abs(size) * 0.5f, 0.0f);
    return MeshBounds{-half, half}.Transformed(transform().localToWorldMatrix());
}

} // namespace lr
