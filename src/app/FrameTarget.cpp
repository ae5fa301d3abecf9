#include "app/FrameTarget.h"

namespace lr {

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    if (_framebuffer)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_color)
        glDeleteRenderbuffers(1, &_color);
    if (_depth)
        glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _color = _depth = 0;
    _size = {0, 0};
    _drawn = false;
}

bool FrameTarget::Begin(glm::ivec2 size) {
    if (size != _size || !_framebuffer) {
        Release();
        glGenFramebuffers(1, &_framebuffer);
        glGenRenderbuffers(1, &_color);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            return false;
        }
        _size = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return true;
}

void FrameTarget::Present() {
    _drawn = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> FrameTarget::ReadPixels(glm::ivec2* size) const {
    *size = _drawn ? _size : glm::ivec2(0);
    if (!_drawn)
        return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(_size.x) * _size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

} // namespace lr
