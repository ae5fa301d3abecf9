/*
 * Checks that an image's fill amount is held between 0 and 1, and that it sets how much of a
 * rectangle is filled.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

namespace lr {
namespace {

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
    struct Case {
        float set;
        float expected;
    };
    // NaN needs its own handling, as std::clamp would return it unchanged; it counts as empty.
    const Case cases[] = {
        {0.25f, 0.25f},
        {1.0f, 1.0f},
        {0.0f, 0.0f},
        {1.5f, 1.0f},
        {-0.01f, 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        Image image;
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
}

TEST(ImageTest, DrainingByStepsStopsAtEmptyAndTheFilledPartShrinksFromTheRight) {
    Image bar;
    bar.SetFillAmount(1.0f);
    for (int frame = 0; frame < 300; ++frame)
        bar.SetFillAmount(bar.fillAmount() - (1.0f / 60.0f) / 3.0f);
    // Each step takes 1 / 180, so the bar is empty after about 180 of the 300 steps and the rest
    // must hold it at exactly 0.
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    bar.SetFillAmount(0.5f);
    ScreenRect filled = bar.FilledRect({{100, 10}, {300, 30}});
    EXPECT_EQ(filled, (ScreenRect{{100, 10}, {200, 30}}));
}

} // namespace
} // namespace lr
