#pragma once

#include "app/SpriteAtlas.h"

#include <optional>
#include <string_view>
#include <vector>

namespace lr {

// The tiled textures a material can name (Renderer::texture, RawImage::texture), painted by code. Each repeats
// without a seam, so that a surface can show it many times over and scroll it:
//   "track"   asphalt with edge lines and a dashed centre line, the dashes along the texture's width (u)
//   "water"   ripples on blue, for the water shader to move along the texture's height (v)
//   "stripes" soft diagonal bands in blues, for backdrops
// They are painted in their own colours; a renderer's colour tints them (white leaves them as they are).
class TiledTextures {
public:
    static constexpr int kSize = 128; // pixels a side

    static const std::vector<std::string_view>& Names();
    // The index of a named texture in Names(), or nothing for a name it does not hold.
    static std::optional<int> Find(std::string_view name);
    // The texture at `index` of Names(), rows from the top, RGBA8.
    static SpriteAtlas::Image Paint(int index);
    // Every texture with its mip chain, in the order of Names().
    static std::vector<std::vector<SpriteAtlas::Image>> PaintAllWithMipChains();
};

} // namespace lr
