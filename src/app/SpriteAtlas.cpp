/*
 * Paints the atlas by calling a small function for every pixel of each picture's cell, mostly
 * turning a signed distance to the shape into alpha. One table places the pictures, and both the
 * painting and the lookup of texture coordinates read it, so they cannot disagree about a cell. A
 * new picture needs a table entry and a branch in PainterFor: without the branch its cell comes
 * out solid white. The mip chain is then averaged down from the finished pixels. Nothing here
 * keeps changing state between calls.
 */
#include "app/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>

namespace lr {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Column and row count cells from the atlas's top left, not pixels.
struct Picture {
    std::string_view name;
    int column, row;
};

// Each entry needs a cell of its own within kColumns by kRows, since Paint does no bounds check.
// Cells not listed stay transparent black.
constexpr std::array<Picture, 10> kPictures{{
    {"heart", 0, 0},
    {"coin", 1, 0},
    {"star", 2, 0},
    {"shadow", 3, 0},
    {"glow", 0, 1},
    {"ring", 1, 1},
    {"gear", 2, 1},
    {"white", 3, 1},
    {"target", 0, 2},
    {"bomb", 1, 2},
}};

// Coverage of a shape from its signed distance in pixels (negative inside), smoothed over one pixel.
float Cover(float distance) {
    // A distance of 0 gives 0.5, half a pixel inside gives 1 and half a pixel outside gives 0. The
    // distance must therefore be in pixels.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Heart(glm::vec2 p) { // p in heart units: the tip at (0, 0), about 1.1 tall and 1.2 wide
    // The heart is symmetric, so only its right half is worked out.
    p.x = std::abs(p.x);
    auto dot2 = [](glm::vec2 v) { return glm::dot(v, v); };
    // Above the line x + y = 1 the nearest outline is the round lobe, a circle around (0.25, 0.75)
    // with a radius of about 0.354.
    if (p.y + p.x > 1.0f)
        return std::sqrt(dot2(p - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    // Below that line the nearest outline is either the notch at (0, 1) or the straight side
    // running up from the tip along x = y. Both distances stay squared until the smaller is
    // chosen.
    float a = dot2(p - glm::vec2(0.0f, 1.0f));
    float b = dot2(p - 0.5f * std::max(p.x + p.y, 0.0f));
    // Points to the right of the side are outside. For (0, 0.5) the squares are 0.25 and 0.125, so
    // the result is about -0.354.
    return std::sqrt(std::min(a, b)) * (p.x - p.y > 0.0f ? 1.0f : -1.0f);
}

// Signed distance to a five-pointed star with one point up: outer and inner radius in pixels.
float Star(glm::vec2 p, float radius, float inner) {
    std::array<glm::vec2, 10> corners;
    for (int i = 0; i < 10; ++i) {
        // Corners are 36 degrees apart, starting straight up, with outer ones at even indices.
        float angle = kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        float r = i % 2 == 0 ? radius : inner;
        corners[i] = r * glm::vec2(std::cos(angle), std::sin(angle));
    }
    float distance = 1e9f;
    bool inside = false;
    // `j` trails `i` by one and starts at the last corner, so the first edge closes the outline.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        glm::vec2 a = corners[j], b = corners[i];
        glm::vec2 edge = b - a;
        // Clamping keeps the nearest point on the edge itself and not on the line beyond its ends.
        float h = std::clamp(glm::dot(p - a, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
        distance = std::min(distance, glm::length(p - a - edge * h));
        // Counts the edges crossed by a ray going right from `p`; an odd number means inside. The
        // test on y also rules out level edges, so `edge.y` is not zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * edge.x / edge.y)
            inside = !inside;
    }
    return inside ? -distance : distance;
}

using Painter = std::function<glm::vec4(glm::vec2)>; // pixel centre from the cell's centre (y up) -> RGBA

// Picks the function that paints one picture. Each takes a point within 64 pixels of the cell's
// centre on either axis, and may return values a little outside 0 to 1, which Paint clamps.
Painter PainterFor(std::string_view name) {
    if (name == "heart") {
        return [](glm::vec2 p) {
            // 1.2 units wide and 1.1 tall: 96 pixels a unit fills the cell, the tip 53 pixels below the centre.
            glm::vec2 h(p.x / 96.0f, (p.y + 53.0f) / 96.0f);
            // Back to pixels, because Cover fades over one unit of whatever it is given.
            float d = Heart(h) * 96.0f;
            // Lighter towards the top left, darker at the rim, so a tinted heart looks round.
            float shade = 0.82f + 0.18f * std::clamp((h.y - 0.2f) * 0.8f - h.x * 0.3f, 0.0f, 1.0f);
            // The rim darkens over the last 7 pixels inside the outline: nothing at d = -7, 12.5%
            // at -3.5 and nearly 25% at the edge.
            shade *= 1.0f - 0.25f * std::clamp(1.0f + d / 7.0f, 0.0f, 1.0f) * (d < 0.0f ? 1.0f : 0.0f);
            float shine = std::max(0.0f, 1.0f - glm::length(p - glm::vec2(-28.0f, 26.0f)) / 16.0f);
            glm::vec3 color = glm::mix(glm::vec3(shade), glm::vec3(1.0f), shine * 0.85f);
            return glm::vec4(color, Cover(d));
        };
    }
    if (name == "coin") {
        return [](glm::vec2 p) {
            float r = glm::length(p);
            // From the outside in: a darker border from 58 to 46 pixels, the plain face, and an
            // engraved ring between 38.5 and 33.5.
            float shade = r > 46.0f ? 0.78f : (std::abs(r - 36.0f) < 2.5f ? 0.72f : 1.0f);
            shade *= 0.9f + 0.1f * (p.y - p.x) / 60.0f;
            float shine = std::max(0.0f, 1.0f - glm::length(p - glm::vec2(-18.0f, 20.0f)) / 14.0f);
            return glm::vec4(glm::mix(glm::vec3(shade), glm::vec3(1.0f), shine * 0.7f), Cover(r - 58.0f));
        };
    }
    if (name == "star") {
        return [](glm::vec2 p) {
            // Moved down by 4, the star reaches from 56 pixels above the cell's centre to about
            // 52.5 below it, which evens out its top and bottom margins.
            float d = Star(p - glm::vec2(0.0f, -4.0f), 60.0f, 27.0f);
            float shade = 0.85f + 0.15f * std::clamp(p.y / 50.0f, -1.0f, 1.0f);
            return glm::vec4(glm::vec3(shade), Cover(d));
        };
    }
    if (name == "shadow") {
        return [](glm::vec2 p) {
            float r = glm::length(p) / 62.0f;
            // Fades with an eased curve from 1 at the centre to 0 at 62 pixels, just short of the
            // cell's edge, so no square outline shows.
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            return glm::vec4(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a));
        };
    }
    if (name == "glow") {
        return [](glm::vec2 p) {
            float r = glm::length(p) / 62.0f;
            // The factor (1 - r) brings the falloff to exactly 0 at the rim; the exponential alone
            // would stop at about 0.018 and leave a faint edge.
            float a = r >= 1.0f ? 0.0f : std::exp(-r * r * 4.0f) * (1.0f - r);
            return glm::vec4(1.0f, 1.0f, 1.0f, a);
        };
    }
    if (name == "ring") {
        return [](glm::vec2 p) {
            float r = glm::length(p);
            // Brightest at a radius of 50 and gone 9 pixels to either side. Squaring narrows it:
            // at 54.5 the 0.5 becomes 0.25.
            float a = std::clamp(1.0f - std::abs(r - 50.0f) / 9.0f, 0.0f, 1.0f);
            return glm::vec4(1.0f, 1.0f, 1.0f, a * a);
        };
    }
    if (name == "gear") {
        return [](glm::vec2 p) {
            float r = glm::length(p);
            float angle = std::atan2(p.y, p.x);
            // cos(8 * angle) peaks eight times around the circle, giving eight teeth. Scaling by 3
            // and clamping flattens the tops and gaps and steepens the flanks; the result runs
            // from 0 to 1 and moves the outer radius between 44 and 56.
            float tooth = std::clamp(std::cos(angle * 8.0f) * 3.0f, -1.0f, 1.0f) * 0.5f + 0.5f;
            float outer = r - (44.0f + 12.0f * tooth);
            float hole = 17.0f - r;
            // The larger of two distances keeps what is inside both shapes: within the toothed
            // outline and outside the hole.
            return glm::vec4(1.0f, 1.0f, 1.0f, Cover(std::max(outer, hole)));
        };
    }
    if (name == "target") {
        return [](glm::vec2 p) {
            // A sight: a ring, four ticks across it and a dot in the middle.
            float r = glm::length(p);
            float ring = std::abs(r - 44.0f) - 5.0f;
            glm::vec2 a = glm::abs(p);
            // The ticks lie within 3.5 pixels of an axis, from 28 to 60 pixels out, centred on the
            // ring's radius of 44. Folding the point with abs() makes one test serve all four.
            float tick = std::max(std::min(a.x, a.y) - 3.5f, std::abs(std::max(a.x, a.y) - 44.0f) - 16.0f);
            float dot = r - 8.0f;
            // The smallest distance joins the three shapes into one.
            return glm::vec4(1.0f, 1.0f, 1.0f, Cover(std::min({ring, tick, dot})));
        };
    }
    if (name == "bomb") {
        return [](glm::vec2 p) {
            // A round black bomb with a shine, its fuse to the upper right and a bright spark at the fuse's end.
            const glm::vec2 centre(-8.0f, -10.0f);
            float body = glm::length(p - centre) - 42.0f;
            glm::vec2 from(20.0f, 22.0f), to(36.0f, 40.0f);
            glm::vec2 edge = to - from;
            // The nearest point along the fuse's middle line, clamped to its ends, so that the
            // fuse has round ends.
            float h = std::clamp(glm::dot(p - from, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
            float fuse = glm::length(p - from - edge * h) - 5.0f;
            float spark = Star(p - glm::vec2(42.0f, 46.0f), 17.0f, 6.0f);
            float shine = std::max(0.0f, 1.0f - glm::length(p - glm::vec2(-24.0f, 8.0f)) / 14.0f);
            // The spark is decided first so that it lies over the end of the fuse. Below 0.5 is
            // exactly where Cover gives it any alpha.
            if (spark < 0.5f)
                return glm::vec4(1.0f, 1.0f, 1.0f, Cover(spark));
            // The nearer of fuse and body sets the brightness: 0.55 for the fuse, 0.18 for the
            // body, rising to 0.88 in the middle of the shine.
            float shade = fuse < body ? 0.55f : 0.18f + 0.7f * shine;
            return glm::vec4(glm::vec3(shade), Cover(std::min(body, fuse)));
        };
    }
    // Solid white for "white", and for any name without a branch above.
    return [](glm::vec2) { return glm::vec4(1.0f); };
}

} // namespace

std::vector<uint8_t> SpriteAtlas::Paint() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    for (const Picture& picture : kPictures) {
        Painter paint = PainterFor(picture.name);
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // The centre of the pixel, with y turned to point up: the cell's top left pixel is
                // (-63.5, 63.5).
                glm::vec2 p(static_cast<float>(x) + 0.5f - kCell / 2.0f, kCell / 2.0f - static_cast<float>(y) - 0.5f);
                // Clamped so that the conversion to a byte cannot wrap. Colour is stored even
                // where alpha is 0, so filtering at a shape's edge mixes in the shape's own colour
                // and not black.
                glm::vec4 c = glm::clamp(paint(p), 0.0f, 1.0f);
                // The byte offset in the whole atlas: "ring" in column 1, row 1 starts at (128 *
                // 512 + 128) * 4 = 262656.
                size_t at = (static_cast<size_t>(picture.row * kCell + y) * kWidth + picture.column * kCell + x) * 4;
                for (int k = 0; k < 4; ++k)
                    pixels[at + k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
            }
        }
    }
    return pixels;
}

std::optional<SpriteAtlas::Region> SpriteAtlas::Find(std::string_view name) {
    for (const Picture& picture : kPictures) {
        if (picture.name != name)
            continue;
        // Half a texel in, so that neighbours never bleed in.
        glm::vec2 min(picture.column * kCell + 0.5f, picture.row * kCell + 0.5f);
        // One pixel less than a cell, so that this corner also lies half a texel in: "coin" spans
        // 128.5 to 255.5 across.
        glm::vec2 max = min + glm::vec2(kCell - 1.0f);
        glm::vec2 size(kWidth, kHeight);
        return Region{min / size, max / size};
    }
    return std::nullopt;
}

SpriteAtlas::Region SpriteAtlas::White() {
    // Dereferenced without a check, so "white" must stay in the table.
    Region region = *Find("white");
    glm::vec2 centre = (region.uvMin + region.uvMax) * 0.5f;
    // Both corners are the same point, so the coordinates do not vary over a quad and every pixel
    // reads the middle of the white cell.
    return {centre, centre};
}

std::vector<SpriteAtlas::Image> SpriteAtlas::MipChain(Image image) {
    std::vector<Image> chain;
    chain.push_back(std::move(image));
    // Goes on until both sides are 1, so a long image keeps halving its longer side. The 512 by
    // 512 atlas gives ten images, the original included.
    while (chain.back().width > 1 || chain.back().height > 1) {
        // This reference points into `chain` and is invalid after the push_back at the end of the
        // loop, so `below` must be finished before that.
        const Image& above = chain.back();
        Image below;
        below.width = std::max(1, above.width / 2);
        below.height = std::max(1, above.height / 2);
        below.pixels.resize(static_cast<size_t>(below.width) * below.height * 4);
        // The texels above one below: two a side, or one where the side above is a single texel.
        const int stepX = above.width > 1 ? 1 : 0, stepY = above.height > 1 ? 1 : 0;
        for (int y = 0; y < below.height; ++y) {
            for (int x = 0; x < below.width; ++x) {
                // With a step of 0 the two positions on that side coincide and each texel is
                // counted twice, which keeps the divisor at 4: a column of 10 and 20 gives 60 / 4
                // = 15.
                const int x0 = x * (stepX + 1), y0 = y * (stepY + 1);
                auto at = [&](int ax, int ay) { return (static_cast<size_t>(ay) * above.width + ax) * 4; };
                const size_t a = at(x0, y0), b = at(x0 + stepX, y0), c = at(x0, y0 + stepY),
                             d = at(x0 + stepX, y0 + stepY);
                uint8_t* out = &below.pixels[(static_cast<size_t>(y) * below.width + x) * 4];
                for (int k = 0; k < 4; ++k) {
                    int sum = above.pixels[a + k] + above.pixels[b + k] + above.pixels[c + k] + above.pixels[d + k];
                    // Adding 2 rounds to nearest: a sum of 11 gives 3, not 2. Rounding down would
                    // darken each smaller image a little more.
                    out[k] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        chain.push_back(std::move(below));
    }
    return chain;
}

std::vector<SpriteAtlas::Image> SpriteAtlas::PaintWithMipChain() {
    return MipChain(Image{kWidth, kHeight, Paint()});
}

} // namespace lr
