#pragma once

#include "app/DrawList.h"

#include <GLES3/gl3.h>

#include <vector>

namespace lr {

// The frame's quads in one GL vertex buffer, for the sprite shader: position (0), uv (1) and colour (2), four
// corners a quad, drawn as two triangles each from a shared index buffer. Upload once a frame, then draw any run
// of them. Owns its GL objects; needs a current GL context.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Replaces the quads with `corners` (four per quad).
    void Upload(const std::vector<DrawList::QuadVertex>& corners);
    // Draws `count` quads from quad `first` of the last upload.
    void Draw(uint32_t first, uint32_t count) const;

private:
    GLuint _vao = 0;
    GLuint _vertices = 0;
    GLuint _indices = 0;
    size_t _capacity = 0; // quads the index buffer covers
};

} // namespace lr
