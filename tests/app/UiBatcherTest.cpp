#include "app/UiBatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace lr {
namespace {

// A HUD as it is drawn: a box with two labels on it, a second box with a picture and a label on it, and a control
// drawn over a label. The boxes, the pictures and the labels each go in one draw, in an order that keeps every
// label over its box; what covers something drawn earlier of another look waits for a draw after it.
TEST(UiBatcherTest, QuadsShareADrawOfTheirLookUnlessSomethingDrawnSinceCoversThem) {
    enum Look { kPicture, kPanel, kText };
    struct Quad {
        int look;
        glm::vec2 min, max;
    };
    const std::vector<Quad> hud = {
        {kPanel, {20, 20}, {170, 100}},   // 0 the level badge
        {kText, {60, 26}, {130, 48}},     // 1 its caption
        {kText, {70, 52}, {120, 96}},     // 2 its number
        {kPanel, {180, 20}, {370, 84}},   // 3 the coin box: joins the first box, nothing drawn since covers it
        {kPicture, {192, 30}, {236, 74}}, // 4 the coin on it
        {kText, {250, 30}, {330, 74}},    // 5 the coin count on it: joins the labels
        {kPanel, {240, 40}, {300, 70}},   // 6 a control over the count: after the labels
    };
    UiBatcher batcher;
    for (uint32_t i = 0; i < hud.size(); ++i)
        batcher.Add(i, hud[i].look, 7, hud[i].min, hud[i].max);
    const std::vector<UiBatcher::Batch>& batches = batcher.batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].look, kPanel);
    EXPECT_EQ(batches[0].quads, (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(batches[1].look, kText);
    EXPECT_EQ(batches[1].quads, (std::vector<uint32_t>{1, 2, 5}));
    EXPECT_EQ(batches[2].look, kPicture);
    EXPECT_EQ(batches[2].quads, (std::vector<uint32_t>{4}));
    EXPECT_EQ(batches[3].look, kPanel);
    EXPECT_EQ(batches[3].quads, (std::vector<uint32_t>{6}));

    // Another texture is another draw, even of the same look and with nothing between.
    batcher.Clear();
    batcher.Add(0, kText, 7, {0, 0}, {10, 10});
    batcher.Add(1, kText, 8, {20, 0}, {30, 10});
    EXPECT_EQ(batcher.batches().size(), 2u);
}

} // namespace
} // namespace lr
