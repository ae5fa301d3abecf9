#pragma once

#include "platform/media/Mesh.h"

#include <GLES3/gl3.h>

namespace lr {

// Mesh vertex data in GL buffers, in a vertex array set up for the instanced mesh shader: position (0), normal
// (1), colour (2, white when the mesh has none), the paint's edges (11, when the mesh has them), and per-instance
// attributes 3..10 from the instance buffer bound at draw time. Owns its GL objects; move-only.
class GpuMesh {
public:
    // Floats per instance: model matrix (16), normal matrix (9), tint (4).
    static constexpr int kInstanceFloats = 29;

    GpuMesh() = default;
    explicit GpuMesh(const MeshGeometry& geometry);
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    ~GpuMesh();

    bool empty() const { return _indexCount == 0; }
    // Draws `count` instances whose data starts `offsetBytes` into `instanceBuffer`.
    void Draw(GLuint instanceBuffer, size_t offsetBytes, int count) const;

private:
    void Release();

    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLsizei _indexCount = 0;
};

} // namespace lr
