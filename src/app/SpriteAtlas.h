#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lr {

// The pictures sprites, images and particles use, painted by code into one RGBA image: white shapes with soft
// edges (and some shading in their brightness) that the tint colours. Pictures: "heart", "coin", "star", "shadow"
// (a soft dark blob), "glow" (a soft round light), "ring", "gear", "target" (a sight), "bomb" (dark, with a bright
// spark), and "white" for plain quads. Painting needs no GL, so it can run on another thread while the window
// opens; AtlasTexture uploads the result.
class SpriteAtlas {
public:
    static constexpr int kCell = 128;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 4; // a row and a half free for pictures to come
    static constexpr int kWidth = kCell * kColumns;
    static constexpr int kHeight = kCell * kRows;

    struct Region {
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{1.0f};
    };

    // An RGBA8 image, rows from the top.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };

    // The pixels of the whole atlas, rows from the top, RGBA8.
    static std::vector<uint8_t> Paint();
    // `image` and each half-size image below it down to 1x1, every texel the average of the four above it (a
    // side of one stays one): the mip chain a texture samples from far away.
    static std::vector<Image> MipChain(Image image);
    // The painted atlas with its mip chain.
    static std::vector<Image> PaintWithMipChain();
    // The region of a named picture, or nothing for a name the atlas does not hold.
    static std::optional<Region> Find(std::string_view name);
    // A solid white patch, for untextured quads.
    static Region White();
};

} // namespace lr
