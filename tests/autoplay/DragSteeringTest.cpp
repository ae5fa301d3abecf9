/*
 * Checks the arithmetic between a sideways shift of the rider, in world units, and the pointer
 * position in pixels that asks for it. A shift is divided by a units-per-pixel estimate and added
 * to the press point, and Observe corrects the estimate from how far the rider moved.
 */
#include "autoplay/DragSteering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lr::test {
namespace {

const glm::vec2 kPortrait{540.0f, 960.0f};

TEST(DragSteeringTest, PressesGoDownMidWidthAndDragsStayInTheWindowInWholePixels) {
    DragSteering steering;
    EXPECT_EQ(DragSteering::PressPoint(kPortrait), glm::vec2(270.0f, 595.0f));
    EXPECT_EQ(steering.PointerFor(0.0f, kPortrait), 270.0f);
    EXPECT_EQ(steering.PointerFor(0.5f, kPortrait), 295.0f);   // 25 pixels at the first guess
    EXPECT_EQ(steering.PointerFor(-0.51f, kPortrait), 244.0f); // rounded to a whole pixel
    EXPECT_EQ(steering.PointerFor(100.0f, kPortrait), 539.0f);
    EXPECT_EQ(steering.PointerFor(-100.0f, kPortrait), 1.0f);
    // From the press at 270 to the last allowed pixel, 539, is 269 pixels.
    EXPECT_FLOAT_EQ(steering.MaxShift(kPortrait), 269.0f * DragSteering::kFirstGuess);
}

TEST(DragSteeringTest, AFingerSlidesOnlySoFarInAFrame) {
    DragSteering steering;
    const float step = 540.0f * DragSteering::kFingerShare; // 13.5, a whole 14 pixels
    EXPECT_EQ(steering.PointerToward(270.0f, 2.0f, kPortrait), 284.0f);
    EXPECT_EQ(steering.PointerToward(284.0f, 2.0f, kPortrait), 298.0f);
    EXPECT_EQ(steering.PointerToward(360.0f, 2.0f, kPortrait), 370.0f); // there: 100 pixels
    // A shift of -0.1 is 5 pixels left of the press, at 265, so from 370 the pointer goes back one
    // full step, to 356.
    EXPECT_EQ(steering.PointerToward(370.0f, -0.1f, kPortrait), 370.0f - std::round(step));
    // A window twice as wide: the same share of it.
    EXPECT_EQ(steering.PointerToward(540.0f, 5.0f, kPortrait * 2.0f), 567.0f);
}

TEST(DragSteeringTest, ItLearnsHowFarADragMovesTheRiderFromHowTheRiderMoved) {
    // The game moves the rider 0.01 units a pixel a frame: half the first guess.
    DragSteering steering;
    // The drag grows as the estimate falls: the first frame asks for 0.3 / 0.02 = 15 pixels, while
    // at 0.01 units a pixel the same shift needs 30, which gives the 300 below.
    for (int frame = 0; frame < 20; ++frame) {
        const float offset = steering.PointerFor(0.3f, kPortrait) - DragSteering::PressPoint(kPortrait).x;
        steering.Observe(offset, offset * 0.01f);
    }
    EXPECT_NEAR(steering.unitsPerPixel(), 0.01f, 1e-5f);
    EXPECT_EQ(steering.PointerFor(0.3f, kPortrait), 300.0f);
}

TEST(DragSteeringTest, FramesThatDoNotAnswerTheDragTeachItNothing) {
    struct Case {
        const char* what;
        float offset;
        float moved;
    };
    const Case cases[] = {
        {"too short a drag", 2.0f, 0.1f},
        {"the rider stood still", 40.0f, 0.0f},
        {"the rider went the other way", 40.0f, -0.8f},
        {"far more than any drag gives", 40.0f, 50.0f},
        {"not a number", 40.0f, std::nanf("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh one for each case, so that a wrongly learned value cannot carry over.
        DragSteering steering;
        steering.Observe(c.offset, c.moved);
        EXPECT_EQ(steering.unitsPerPixel(), DragSteering::kFirstGuess);
    }
}

} // namespace
} // namespace lr::test
