#pragma once

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lr {

// The pictures sprites, images and particles use, painted by code into one RGBA texture: white shapes with
// soft edges (and some shading in their brightness) that the tint colours. Pictures: "heart", "coin", "star",
// "shadow" (a soft dark blob), "glow" (a soft round light), "ring", "gear", "target" (a sight) and "bomb" (dark,
// with a bright spark), and "white" for plain quads.
class SpriteAtlas {
public:
    static constexpr int kCell = 128;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
    static constexpr int kWidth = kCell * kColumns;
    static constexpr int kHeight = kCell * kRows;

    struct Region {
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{1.0f};
    };

    // The pixels of the whole atlas, rows from the top, RGBA8.
    static std::vector<uint8_t> Paint();
    // The region of a named picture, or nothing for a name the atlas does not hold.
    static std::optional<Region> Find(std::string_view name);
    // A solid white patch, for untextured quads.
    static Region White();

    SpriteAtlas() = default;
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    ~SpriteAtlas();

    // Uploads the pictures to a GL texture (with mipmaps). Needs a current GL context.
    void Upload();
    GLuint texture() const { return _texture; }

private:
    GLuint _texture = 0;
};

} // namespace lr
