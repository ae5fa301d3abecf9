#include "app/SpriteAtlas.h"
#include "app/Screenshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <unistd.h>

namespace lr {
namespace {

using ::testing::HasSubstr;

uint8_t AlphaAt(const std::vector<uint8_t>& atlas, const SpriteAtlas::Region& region, glm::vec2 fraction) {
    glm::vec2 uv = region.uvMin + (region.uvMax - region.uvMin) * fraction;
    int x = static_cast<int>(uv.x * SpriteAtlas::kWidth), y = static_cast<int>(uv.y * SpriteAtlas::kHeight);
    return atlas[(static_cast<size_t>(y) * SpriteAtlas::kWidth + x) * 4 + 3];
}

TEST(SpriteAtlasTest, PicturesAreSolidInsideAndClearAtTheirCorners) {
    std::vector<uint8_t> atlas = SpriteAtlas::Paint();
    ASSERT_EQ(atlas.size(), static_cast<size_t>(SpriteAtlas::kWidth) * SpriteAtlas::kHeight * 4);
    for (const char* name : {"heart", "coin", "star", "shadow", "glow", "gear", "target", "bomb"}) {
        std::optional<SpriteAtlas::Region> region = SpriteAtlas::Find(name);
        ASSERT_TRUE(region) << name;
        // The gear has a hole in the middle; its body is a quarter of the way in.
        glm::vec2 inside = std::string_view(name) == "gear" ? glm::vec2(0.5f, 0.25f) : glm::vec2(0.5f, 0.55f);
        EXPECT_GT(AlphaAt(atlas, *region, inside), 200) << name;
        EXPECT_EQ(AlphaAt(atlas, *region, {0.02f, 0.02f}), 0) << name;
        EXPECT_EQ(AlphaAt(atlas, *region, {0.98f, 0.98f}), 0) << name;
    }
    // The heart's notch at the top middle is clear, its lobes either side are not.
    EXPECT_EQ(AlphaAt(atlas, *SpriteAtlas::Find("gear"), {0.5f, 0.5f}), 0);
    SpriteAtlas::Region heart = *SpriteAtlas::Find("heart");
    EXPECT_LT(AlphaAt(atlas, heart, {0.5f, 0.12f}), 40);
    EXPECT_GT(AlphaAt(atlas, heart, {0.3f, 0.3f}), 200);
    EXPECT_FALSE(SpriteAtlas::Find("no such picture"));
}

TEST(SpriteAtlasTest, TheMipChainHalvesToOneTexelAveragingFourAboveEach) {
    // A 4x2 image: one channel varies, the others are constant.
    SpriteAtlas::Image image{4, 2, {}};
    const int reds[8] = {0, 10, 20, 30, 40, 50, 60, 71};
    for (int red : reds)
        image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(red), 200, 0, 255});
    std::vector<SpriteAtlas::Image> chain = SpriteAtlas::MipChain(image);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1].width, 2);
    EXPECT_EQ(chain[1].height, 1);
    EXPECT_EQ(chain[1].pixels, (std::vector<uint8_t>{25, 200, 0, 255, 45, 200, 0, 255})); // (0+10+40+50)/4, ...
    EXPECT_EQ(chain[2].width, 1);
    EXPECT_EQ(chain[2].height, 1);
    EXPECT_EQ(chain[2].pixels, (std::vector<uint8_t>{35, 200, 0, 255})); // a side of one stays one

    // The atlas: 512 wide down to 1x1, and each picture's cell keeps to itself while it is a texel or more.
    std::vector<SpriteAtlas::Image> atlas = SpriteAtlas::PaintWithMipChain();
    ASSERT_EQ(atlas.size(), 10u);
    EXPECT_EQ(atlas.back().width * atlas.back().height, 1);
    const SpriteAtlas::Image& cellSized = atlas[7]; // a texel a cell
    ASSERT_EQ(cellSized.width, SpriteAtlas::kColumns);
    SpriteAtlas::Region white = *SpriteAtlas::Find("white");
    int x = static_cast<int>(white.uvMin.x * SpriteAtlas::kColumns);
    int y = static_cast<int>(white.uvMin.y * SpriteAtlas::kRows);
    EXPECT_EQ(cellSized.pixels[(static_cast<size_t>(y) * cellSized.width + x) * 4 + 3], 255); // still solid
}

TEST(SpriteAtlasTest, ScreenshotsAreWrittenTopRowFirstAndFailuresNameTheFile) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lanerider-shot-" + std::to_string(::getpid()) + ".png");
    // Two rows as GL gives them, bottom first: red at the bottom, blue at the top.
    std::vector<uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 255, 128};
    std::string error;
    ASSERT_TRUE(Screenshot::SavePng(file, 2, 2, pixels, &error)) << error;
    int w = 0, h = 0, channels = 0;
    stbi_uc* read = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(read[2], 255); // top row blue
    EXPECT_EQ(read[3], 255); // and opaque
    EXPECT_EQ(read[8], 255); // bottom row red
    stbi_image_free(read);
    std::filesystem::remove(file);

    EXPECT_FALSE(Screenshot::SavePng("/nonexistent-dir/shot.png", 2, 2, pixels, &error));
    EXPECT_THAT(error, HasSubstr("/nonexistent-dir/shot.png"));
    EXPECT_FALSE(Screenshot::SavePng(file, 3, 2, pixels, &error));
    EXPECT_THAT(error, HasSubstr("no frame"));
}

} // namespace
} // namespace lr
