#pragma once

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace lr {

// Where a frame is drawn before it is shown: an offscreen colour and depth buffer, multisampled when asked (the
// edges of the road and the cars come out smooth), resolved into a plain buffer that keeps the finished frame
// (the window's own buffer is undefined once swapped), so that the last frame can be read back for a
// screenshot.
class FrameTarget {
public:
    explicit FrameTarget(int samples = 0) : _samples(samples) {}
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Binds the framebuffer to draw a frame of `size` pixels into, remaking the buffers when the size changed.
    // Returns false (and binds the window) if GL cannot make them.
    bool Begin(glm::ivec2 size);
    // Resolves the frame and copies it to the window's framebuffer, leaving the window's framebuffer bound.
    void Present();
    // The last frame, RGBA8, rows from the bottom. Empty if nothing was drawn.
    std::vector<uint8_t> ReadPixels(glm::ivec2* size) const;
    int samples() const { return _samples; }

private:
    bool Make(glm::ivec2 size, int samples);
    void Release();

    int _samples;
    GLuint _drawFramebuffer = 0; // multisampled, or the same as the kept one
    GLuint _keptFramebuffer = 0; // one sample per pixel: what Present shows and ReadPixels reads
    GLuint _color = 0;
    GLuint _depth = 0;
    GLuint _keptColor = 0;
    glm::ivec2 _size{0};
    bool _drawn = false;
};

} // namespace lr
