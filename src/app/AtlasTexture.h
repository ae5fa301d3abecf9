#pragma once

#include "app/SpriteAtlas.h"

#include <GLES3/gl3.h>

#include <vector>

namespace lr {

// A painted texture on the GPU, sampled with mipmaps: the sprite atlas (clamped at its edges) or a tiled texture
// (repeated). Owns its texture; needs a current GL context.
class AtlasTexture {
public:
    AtlasTexture() = default;
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;
    ~AtlasTexture();

    // Uploads a painted mip chain (SpriteAtlas::PaintWithMipChain), level 0 first. The chain is made on the CPU:
    // a driver's own mipmap generation can cost tens of milliseconds the first time on a software renderer.
    void Upload(const std::vector<SpriteAtlas::Image>& chain, bool repeat = false);
    GLuint texture() const { return _texture; }

private:
    GLuint _texture = 0;
};

} // namespace lr
