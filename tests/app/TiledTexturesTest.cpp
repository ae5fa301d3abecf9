/*
 * Paints the tiled textures and measures their pixels to show that they repeat without a seam.
 * StepsOf finds the largest jump in colour inside an image and the largest where one edge meets
 * the opposite one, and the first test holds the second figure to the first. The other test
 * samples single pixels of the track's dash pattern and checks the mip chains.
 */
#include "app/TiledTextures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lr {
namespace {

// Four bytes a pixel, row after row: in an image 4 wide, channel 3 of pixel (1, 2) is byte (2 * 4
// + 1) * 4 + 3 = 39.
int Channel(const SpriteAtlas::Image& image, int x, int y, int k) {
    return image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + k];
}

// The largest step between neighbouring pixels across the texture's inside, and across its wrap-around edges.
struct Steps {
    int inside = 0;
    int across = 0;
};

// Takes the image to be square, since the width serves for both directions.
Steps StepsOf(const SpriteAtlas::Image& image) {
    Steps steps;
    const int n = image.width;
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b + 1 < n; ++b) {
            for (int k = 0; k < 3; ++k) {
                // Here a is the row and b runs along it; on the next line a is the column and b
                // runs down it.
                steps.inside = std::max(steps.inside, std::abs(Channel(image, b, a, k) - Channel(image, b + 1, a, k)));
                steps.inside = std::max(steps.inside, std::abs(Channel(image, a, b, k) - Channel(image, a, b + 1, k)));
            }
        }
        for (int k = 0; k < 3; ++k) {
            steps.across = std::max(steps.across, std::abs(Channel(image, n - 1, a, k) - Channel(image, 0, a, k)));
            steps.across = std::max(steps.across, std::abs(Channel(image, a, n - 1, k) - Channel(image, a, 0, k)));
        }
    }
    return steps;
}

TEST(TiledTexturesTest, EachTextureRepeatsWithoutASeam) {
    for (std::string_view name : TiledTextures::Names()) {
        SCOPED_TRACE(name);
        std::optional<int> index = TiledTextures::Find(name);
        ASSERT_TRUE(index.has_value());
        SpriteAtlas::Image image = TiledTextures::Paint(*index);
        ASSERT_EQ(image.width, TiledTextures::kSize);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(TiledTextures::kSize * TiledTextures::kSize * 4));
        Steps steps = StepsOf(image);
        // A flat colour would have steps of 0 both ways and pass the seam check without showing
        // anything.
        EXPECT_GT(steps.inside, 0) << "a pattern, not a flat colour";
        EXPECT_LE(steps.across, steps.inside) << "the edges meet as neighbours inside do";
        EXPECT_EQ(Channel(image, 5, 7, 3), 255) << "opaque";
    }
    EXPECT_FALSE(TiledTextures::Find("marble").has_value());
}

TEST(TiledTexturesTest, TheTrackCarriesOneDashARepeatAlongItsWidthDownTheMiddle) {
    SpriteAtlas::Image track = TiledTextures::Paint(*TiledTextures::Find("track"));
    const int middle = TiledTextures::kSize / 2, quarter = TiledTextures::kSize / 4;
    EXPECT_GT(Channel(track, quarter, middle, 0), 200) << "the dash in the first half";
    EXPECT_LT(Channel(track, 3 * quarter, middle, 0), 140) << "the gap in the second";
    EXPECT_LT(Channel(track, quarter, middle / 2, 0), 140) << "asphalt beside it";

    std::vector<std::vector<SpriteAtlas::Image>> all = TiledTextures::PaintAllWithMipChains();
    ASSERT_EQ(all.size(), TiledTextures::Names().size());
    EXPECT_EQ(all[0].back().width, 1) << "each with its mip chain down to one texel";
}

} // namespace
} // namespace lr
