/*
 * Streams a frame's quads to GL and draws ranges of them. The constructor records the vertex
 * layout and both buffers in one vertex array object. Upload refills the vertices and extends the
 * indices when needed, and Draw then picks a run of indices, which the last Upload must have
 * covered.
 */
#include "app/QuadBatch.h"

#include <algorithm>
#include <cstddef>

namespace lr {

QuadBatch::QuadBatch() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    using Vertex = DrawList::QuadVertex;
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // The vertex array object stores this binding, so Upload and Draw reach the indices by binding
    // _vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &_vao);
    GLuint buffers[] = {_vertices, _indices};
    glDeleteBuffers(2, buffers);
}

void QuadBatch::Upload(const std::vector<DrawList::QuadVertex>& corners) {
    size_t quads = corners.size() / 4;
    if (quads == 0)
        return;
    glBindVertexArray(_vao);
    // Index values depend only on a quad's position, so they are rewritten just on growth. At
    // least doubling keeps that rare: from 100, 101 quads give 200 and 250 give 250.
    if (quads > _capacity) {
        _capacity = std::max<size_t>(quads, _capacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(_capacity * 6);
        for (uint32_t q = 0; q < _capacity; ++q)
            indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(DrawList::QuadVertex)), corners.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
}

void QuadBatch::Draw(uint32_t first, uint32_t count) const {
    if (count == 0)
        return;
    glBindVertexArray(_vao);
    // The offset is in bytes: quad 2 starts at 2 * 6 * 4 = 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(first) * 6 * sizeof(uint32_t)));
    glBindVertexArray(0);
}

} // namespace lr
