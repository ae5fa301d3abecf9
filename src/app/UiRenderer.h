#pragma once

#include "app/GlProgram.h"
#include "app/TextCache.h"
#include "app/UiBatcher.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace lr {

class GameObject;
class World;

// Draws the UI over the scene, in the UI system's drawing order: images (pictures from the atlas, or rounded
// panels drawn from their distance field, cut by their fill amount), raw images (a tiled texture repeated and
// moved by their texture scale and offset, or their colour alone), text with its shadow, and buttons with a lip
// under them that they sink onto while held. Layout comes from the UI's own rects, in window pixels; this
// scales them to the drawable's pixels (high-DPI windows have more of them). The quads of a frame go in as few
// draws as their order allows (UiBatcher).
class UiRenderer {
public:
    // The UI typeface; the bold face of DejaVu Sans reads best on a small screen.
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context; pictures come from `atlasTexture` (AtlasTexture), raw images' textures from
    // `tiledTextures` (in the order of TiledTextures::Names()). A missing font is not fatal: *warning says so and
    // text is not drawn.
    bool Initialize(GLuint atlasTexture, std::vector<GLuint> tiledTextures, std::string* error, std::string* warning);

    // Draws into the bound framebuffer of `drawable` pixels; the UI is laid out for `window` pixels.
    void Draw(World& world, glm::ivec2 drawable, glm::vec2 window);

    int drawCalls() const { return _drawCalls; }

private:
    struct Vertex {
        glm::vec2 position; // drawable pixels
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local; // pixels from the shape's centre
        glm::vec4 shape; // half size, radius, kind (0 picture, 1 rounded rectangle, 2 text)
        float rim;       // a rounded rectangle's light rim, pixels wide; 0 for none
    };

    // A rounded rectangle; `rim` pixels of its edge are a light rim.
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color, float rim = 0.0f);
    void Picture(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    void TextQuad(const TextCache::Label& label, glm::vec2 min, glm::vec4 color);
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, glm::vec4 shape,
              GLuint texture, float rim = 0.0f);
    // Draws the frame's quads, batch by batch.
    void Flush();

    // The quads' looks, each drawn by its own program; the shape's w carries it.
    enum Look { kPicture = 0, kPanel = 1, kText = 2, kLooks = 3 };

    GlProgram _programs[kLooks];
    TextCache _text;
    GLuint _atlasTexture = 0;
    std::vector<GLuint> _tiledTextures;
    GLuint _vao = 0;
    GLuint _buffer = 0;
    GLuint _indices = 0;
    size_t _indexCapacity = 0;
    std::vector<Vertex> _vertices; // four a quad, in drawing order
    std::vector<Vertex> _ordered;  // the same, batch by batch
    UiBatcher _batcher;
    glm::vec2 _screen{1.0f};
    int _drawCalls = 0;
};

} // namespace lr
