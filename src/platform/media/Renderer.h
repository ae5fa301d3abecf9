#pragma once

#include "platform/core/Behaviour.h"
#include "platform/media/MeshBounds.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>

namespace lr {

// Something drawn in the world: mesh and sprite renderers. Drawn while enabled on an active object. Carries the
// few material settings the game changes: a tint, a tiled texture with its repeats and offset, the shader, and
// named float properties for the shaders.
class Renderer : public Behaviour {
public:
    // How the surface is shaded: lit (the default), or water, whose ripples flow along the texture's height at
    // the float property "_FlowSpeedY" (texture heights per second).
    enum class Shader { Lit, Water };

    glm::vec4 color{1.0f};         // RGBA, 0..1; multiplies the texture or vertex colours
    std::string texture;           // a tiled texture the renderer knows (e.g. "track"); empty for none
    glm::vec2 textureScale{1.0f};  // repeats of the texture across the mesh
    glm::vec2 textureOffset{0.0f}; // in texture widths and heights
    Shader shader = Shader::Lit;

    // Named shader values, e.g. a water surface's "_FlowSpeedY". Reading one never set gives `fallback`.
    void SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    const std::map<std::string, float, std::less<>>& floats() const { return _floats; }

    // The box around what is drawn, in world space.
    virtual MeshBounds bounds() const = 0;
    // Whether the renderer is drawn this frame.
    bool visible() const { return isActiveAndEnabled(); }

private:
    std::map<std::string, float, std::less<>> _floats;
};

} // namespace lr
