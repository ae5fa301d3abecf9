/*
 * Paints small seamless textures on the CPU, pixel by pixel, from formulas in uv. One painter for
 * each texture maps a uv point to a colour, built from wrapping noise, sine waves and soft bands;
 * Paint picks it by index and stores RGBA bytes, and PaintAllWithMipChains adds the mip levels.
 * Whatever a painter uses has to repeat after one unit of u and v, or a seam appears.
 */
#include "app/TiledTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lr {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A value from 0 to 1 for a lattice point, the lattice wrapping every `period` points so that noise made from it
// repeats with the texture.
float LatticeValue(int x, int y, int period) {
    // The second step brings negatives into range: with a period of 8, -1 becomes 7 and 8 becomes
    // 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic, so overflow wraps; the low 16 bits of the mixed value become 0 to 1.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth noise from 0 to 1 at texture coordinates uv (0..1), `cells` lattice cells across.
float Noise(glm::vec2 uv, int cells) {
    glm::vec2 p = uv * static_cast<float>(cells);
    glm::ivec2 i(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    glm::vec2 f = p - glm::vec2(i);
    // Eases the weights so that the slope is zero at lattice points and no creases show between
    // cells.
    f = f * f * (3.0f - 2.0f * f);
    float a = LatticeValue(i.x, i.y, cells), b = LatticeValue(i.x + 1, i.y, cells);
    float c = LatticeValue(i.x, i.y + 1, cells), d = LatticeValue(i.x + 1, i.y + 1, cells);
    return glm::mix(glm::mix(a, b, f.x), glm::mix(c, d, f.x), f.y);
}

// Needs edge0 and edge1 to differ, since it divides by their distance.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Coverage of a band of half-width `half` around `centre`, softened over `soft`.
float Band(float x, float centre, float half, float soft) {
    return 1.0f - Smooth(half, half + soft, std::abs(x - centre));
}

glm::vec3 Track(glm::vec2 uv) {
    const glm::vec3 asphalt(0.34f, 0.33f, 0.37f);
    const glm::vec3 paint(0.94f, 0.94f, 0.9f);
    float grain = Noise(uv, 32) * 0.6f + Noise(uv, 8) * 0.4f;
    glm::vec3 color = asphalt * (0.9f + 0.2f * grain);
    // The edge lines stay clear of the border: the first reaches down to 0.06 - 0.02 = 0.04, so
    // both sides of the seam are asphalt.
    float lines = std::max(Band(uv.y, 0.06f, 0.012f, 0.008f), Band(uv.y, 0.94f, 0.012f, 0.008f));
    // One dash a repeat, along u, down the middle.
    float dash = Band(uv.y, 0.5f, 0.02f, 0.008f) * Band(uv.x, 0.25f, 0.22f, 0.02f);
    return glm::mix(color, paint, std::max(lines, dash));
}

glm::vec3 Water(glm::vec2 uv) {
    const glm::vec3 deep(0.16f, 0.42f, 0.7f);
    const glm::vec3 crest(0.72f, 0.88f, 1.0f);
    // Both waves turn a whole number of times across the texture (2 along v, 3 along u), which
    // makes them meet at the edges.
    float a = std::sin(kTau * (2.0f * uv.y + 0.35f * std::sin(kTau * uv.x)));
    float b = std::sin(kTau * (3.0f * uv.x + 0.25f * std::sin(kTau * 2.0f * uv.y)));
    float wave = 0.5f + 0.25f * a + 0.25f * b;
    float light = Smooth(0.72f, 0.95f, wave) * 0.8f + Noise(uv, 16) * 0.15f;
    return glm::mix(deep, crest, std::clamp(light, 0.0f, 1.0f));
}

glm::vec3 Stripes(glm::vec2 uv) {
    const glm::vec3 dark(0.12f, 0.16f, 0.3f);
    const glm::vec3 light(0.2f, 0.27f, 0.46f);
    // One unit of u or v adds two whole turns, so the diagonals join at the edges.
    float band = 0.5f + 0.5f * std::sin(kTau * 2.0f * (uv.x + uv.y));
    return glm::mix(dark, light, Smooth(0.3f, 0.7f, band));
}

} // namespace

const std::vector<std::string_view>& TiledTextures::Names() {
    // Paint picks its painter by position in this list, so the order here and there has to match.
    static const std::vector<std::string_view> names{"track", "water", "stripes"};
    return names;
}

std::optional<int> TiledTextures::Find(std::string_view name) {
    const std::vector<std::string_view>& names = Names();
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    return static_cast<int>(found - names.begin());
}

SpriteAtlas::Image TiledTextures::Paint(int index) {
    SpriteAtlas::Image image{kSize, kSize, std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize * 4)};
    // An index other than 0 and 1 gets Stripes, so a new name needs its own case here.
    auto painter = index == 0 ? Track : index == 1 ? Water : Stripes;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres, so that the last column meets the first as the others meet their neighbours.
            glm::vec2 uv((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
            glm::vec3 color = glm::clamp(painter(uv), 0.0f, 1.0f);
            uint8_t* out = &image.pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>(std::lround(color[k] * 255.0f));
            out[3] = 255;
        }
    }
    return image;
}

std::vector<std::vector<SpriteAtlas::Image>> TiledTextures::PaintAllWithMipChains() {
    std::vector<std::vector<SpriteAtlas::Image>> all;
    for (int i = 0; i < static_cast<int>(Names().size()); ++i)
        all.push_back(SpriteAtlas::MipChain(Paint(i)));
    return all;
}

} // namespace lr
