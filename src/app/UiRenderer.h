#pragma once

#include "app/GlProgram.h"
#include "app/TextCache.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace lr {

class GameObject;
class World;

// Draws the UI over the scene, in the UI system's drawing order: images (pictures from the atlas, or rounded
// panels drawn from their distance field, cut by their fill amount), raw images (a tiled texture repeated and
// moved by their texture scale and offset, or their colour alone), text, and buttons with a lip
// under them that they sink onto while held. Layout comes from the UI's own rects, in window pixels; this
// scales them to the drawable's pixels (high-DPI windows have more of them).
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
    };

    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color);
    void Picture(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    void TextQuad(GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec4 color);
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, glm::vec4 shape,
              GLuint texture);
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
    std::vector<Vertex> _vertices;
    GLuint _batchTexture = 0;
    int _batchLook = kPicture;
    glm::vec2 _screen{1.0f};
    int _drawCalls = 0;
};

} // namespace lr
