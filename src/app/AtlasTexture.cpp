/*
 * A chain of painted images becomes one GL texture, created at the first upload and reused by
 * later ones until the destructor deletes it.
 */
#include "app/AtlasTexture.h"

namespace lr {

AtlasTexture::~AtlasTexture() {
    if (_texture)
        glDeleteTextures(1, &_texture);
}

void AtlasTexture::Upload(const std::vector<SpriteAtlas::Image>& chain, bool repeat) {
    // An empty chain leaves the present texture as it was.
    if (chain.empty())
        return;
    if (!_texture)
        glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    for (size_t level = 0; level < chain.size(); ++level) {
        const SpriteAtlas::Image& image = chain[level];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.pixels.data());
    }
    // The default maximum level is 1000, so a shorter chain would leave the texture incomplete;
    // nine images set it to 8.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(chain.size() - 1));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace lr
