/*
 * Packs a mesh into one interleaved vertex buffer and an index buffer, and draws many copies of it
 * in one call. The constructor records the per-vertex layout in a vertex array; Draw adds where
 * the per-instance data lies, because that buffer and offset change from call to call. A mesh
 * without vertices or indices makes no GL objects, and drawing it does nothing.
 */
#include "app/GpuMesh.h"

#include <utility>
#include <vector>

namespace lr {

namespace {

constexpr int kVertexFloats = 10;      // position, normal, colour
constexpr int kPaintVertexFloats = 12; // and the paint's edges

} // namespace

GpuMesh::GpuMesh(const MeshGeometry& geometry) {
    if (geometry.vertices.empty() || geometry.indices.empty())
        return;
    // An optional array counts only when it has one entry per vertex. Otherwise normals point up,
    // colours are white, and the edges are left out of the layout altogether.
    const bool hasNormals = geometry.normals.size() == geometry.vertices.size();
    const bool hasColors = geometry.colors.size() == geometry.vertices.size();
    const bool hasEdges = geometry.edges.size() == geometry.vertices.size();
    const int floats = hasEdges ? kPaintVertexFloats : kVertexFloats;
    std::vector<float> data;
    data.reserve(geometry.vertices.size() * static_cast<size_t>(floats));
    for (size_t i = 0; i < geometry.vertices.size(); ++i) {
        glm::vec3 p = geometry.vertices[i];
        glm::vec3 n = hasNormals ? geometry.normals[i] : glm::vec3(0, 1, 0);
        glm::vec4 c = hasColors ? geometry.colors[i] : glm::vec4(1.0f);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        if (hasEdges)
            data.insert(data.end(), {geometry.edges[i].x, geometry.edges[i].y});
    }

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // 10 floats make 40 bytes per vertex, or 48 with the edges. The offsets below (0, 3, 6 and 10
    // floats) must follow the order in which the data was inserted above.
    const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    if (hasEdges) {
        glEnableVertexAttribArray(11);
        glVertexAttribPointer(11, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(10 * sizeof(float)));
    }
    // Divisor 1 moves these attributes on once per instance rather than once per vertex. Their
    // pointers are not set yet, so the array can be drawn only through Draw.
    for (GLuint location = 3; location <= 10; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    // The index buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound; Draw relies on it and binds no index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    _indexCount = static_cast<GLsizei>(geometry.indices.size());
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : _vao(std::exchange(other._vao, 0)), _vertexBuffer(std::exchange(other._vertexBuffer, 0)),
      _indexBuffer(std::exchange(other._indexBuffer, 0)), _indexCount(std::exchange(other._indexCount, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        // Frees the objects held so far before the names are overwritten, which would otherwise
        // leak them.
        Release();
        _vao = std::exchange(other._vao, 0);
        _vertexBuffer = std::exchange(other._vertexBuffer, 0);
        _indexBuffer = std::exchange(other._indexBuffer, 0);
        _indexCount = std::exchange(other._indexCount, 0);
    }
    return *this;
}

GpuMesh::~GpuMesh() {
    Release();
}

void GpuMesh::Release() {
    if (_vao)
        glDeleteVertexArrays(1, &_vao);
    if (_vertexBuffer)
        glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer)
        glDeleteBuffers(1, &_indexBuffer);
    _vao = _vertexBuffer = _indexBuffer = 0;
    _indexCount = 0;
}

// The instance buffer must hold at least count * 29 floats from offsetBytes on. Instances are 116
// bytes apart, so starting at the sixth one means an offset of 580.
void GpuMesh::Draw(GLuint instanceBuffer, size_t offsetBytes, int count) const {
    if (empty() || count <= 0)
        return;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    auto at = [&](int floats) { return reinterpret_cast<const void*>(offsetBytes + floats * sizeof(float)); };
    // A matrix attribute takes one location per column: the model matrix fills 3 to 6 at floats 0,
    // 4, 8 and 12, the normal matrix 7 to 9 at floats 16, 19 and 22. The tint follows at float 25
    // and ends the 29. Whoever fills the buffer must keep this order.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride, at(4 * static_cast<int>(column)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, stride, at(16 + 3 * static_cast<int>(column)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(25));
    glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

} // namespace lr
