/*
 * Keeps a frame in offscreen renderbuffers and copies it to the window when it is finished. Begin
 * makes or remakes the buffers and binds the one to draw into, the caller draws, and Present
 * resolves the samples into the kept buffer and shows that. ReadPixels reads the kept buffer, so
 * it has something to return only after a Present at the current size. All of it needs a current
 * GL context, the destructor included.
 */
#include "app/FrameTarget.h"

#include <algorithm>

namespace lr {

FrameTarget::~FrameTarget() {
    Release();
}

// Without multisampling both framebuffer names are the same object, so it is deleted just once.
// Zeroing the names makes a second call do nothing.
void FrameTarget::Release() {
    if (_drawFramebuffer && _drawFramebuffer != _keptFramebuffer)
        glDeleteFramebuffers(1, &_drawFramebuffer);
    if (_keptFramebuffer)
        glDeleteFramebuffers(1, &_keptFramebuffer);
    GLuint buffers[] = {_color, _depth, _keptColor};
    for (GLuint buffer : buffers)
        if (buffer)
            glDeleteRenderbuffers(1, &buffer);
    _drawFramebuffer = _keptFramebuffer = _color = _depth = _keptColor = 0;
    _size = {0, 0};
    _drawn = false;
}

// Starts from nothing and ends either complete, with _size set, or fully released. Either way the
// window's framebuffer is left bound.
bool FrameTarget::Make(glm::ivec2 size, int samples) {
    Release();
    glGenFramebuffers(1, &_keptFramebuffer);
    glGenRenderbuffers(1, &_keptColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _keptColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _keptFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _keptColor);
    if (samples > 0) {
        glGenFramebuffers(1, &_drawFramebuffer);
        glGenRenderbuffers(1, &_color);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    } else {
        _drawFramebuffer = _keptFramebuffer;
    }
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    // Goes to the framebuffer bound last, which is the one drawn into: the multisampled one if
    // there is one, else the kept one. Its sample count has to match the colour buffer's or the
    // framebuffer is incomplete.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, _keptFramebuffer);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    _size = size;
    return true;
}

bool FrameTarget::Begin(glm::ivec2 size) {
    if (size != _size || !_drawFramebuffer) {
        if (!Make(size, _samples)) {
            // Without multisampling, if that was what GL could not do.
            if (_samples == 0 || !Make(size, 0))
                return false;
            // Remembered, so later size changes do not try multisampling again and samples() tells
            // what is really in use.
            _samples = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    return true;
}

void FrameTarget::Present() {
    _drawn = true;
    // Resolving needs equal source and target rectangles, which holds here because both buffers
    // were made with the same size.
    if (_drawFramebuffer != _keptFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _keptFramebuffer);
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _keptFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> FrameTarget::ReadPixels(glm::ivec2* size) const {
    *size = _drawn ? _size : glm::ivec2(0);
    if (!_drawn)
        return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(_size.x) * _size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _keptFramebuffer);
    // Rows are packed without padding, to match the width * height * 4 bytes allocated.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

} // namespace lr
