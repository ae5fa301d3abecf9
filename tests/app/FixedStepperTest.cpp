/*
 * Checks how display time becomes fixed logic steps, and how frame times are summarised. The
 * stepper tests feed elapsed seconds to one FixedStepper per scenario and count the whole steps it
 * hands back, relying on the remainder it keeps between calls. The last test covers FrameProfile,
 * first its percentile function alone and then the text report built from recorded samples.
 */
#include "app/FixedStepper.h"
#include "app/FrameProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lr {
namespace {

TEST(FixedStepperTest, DisplayRatesBecomeWholeLogicFramesAtSixtyASecond) {
    struct Case {
        double displayHz;
        int displayFrames;
        int logicFrames; // over that many display frames
    };
    // Each row is two seconds of display time, so the target is always 120: 288 frames at 144 Hz
    // last 2 s, and 2 × 60 = 120.
    const Case cases[] = {{60.0, 120, 120}, {30.0, 60, 120}, {144.0, 288, 120}, {50.0, 100, 120}};
    for (const Case& c : cases) {
        FixedStepper stepper;
        int total = 0;
        for (int i = 0; i < c.displayFrames; ++i) {
            int steps = stepper.Advance(1.0 / c.displayHz);
            // One step above the rounded-up ratio is allowed for carried time: at 50 Hz, 60 / 50
            // rounds up to 2, so a single call may return 3.
            EXPECT_LE(steps, static_cast<int>(std::ceil(60.0 / c.displayHz)) + 1) << c.displayHz;
            total += steps;
        }
        // Within one frame of the exact count: the remainder carries over.
        EXPECT_NEAR(total, c.logicFrames, 1) << c.displayHz;
        EXPECT_LT(stepper.pending(), FixedStepper::kStepSeconds) << c.displayHz;
    }
}

TEST(FixedStepperTest, AStallCountsAsAQuarterSecondAndBadTimesAsNone) {
    FixedStepper stepper;
    // The three seconds are cut to 0.25 s, and 0.25 × 60 = 15 steps.
    EXPECT_EQ(stepper.Advance(3.0), 15); // not 180
    EXPECT_EQ(stepper.Advance(-1.0), 0);
    EXPECT_EQ(stepper.Advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(stepper.Advance(std::numeric_limits<double>::infinity()), 0);
    // A normal frame still gives exactly one step, so the rejected times before it left nothing
    // behind in the carried remainder; a stored NaN would spoil every later sum.
    EXPECT_EQ(stepper.Advance(1.0 / 60.0), 1);
}

TEST(FixedStepperTest, ProfilePercentilesAreNearestRank) {
    // Descending input makes the result depend on ordering inside Percentile: reading by position
    // would give 51 or so for the median.
    std::vector<double> samples;
    for (int i = 100; i >= 1; --i)
        samples.push_back(i); // 1..100, unsorted
    EXPECT_EQ(FrameProfile::Percentile(samples, 0.5), 50.0);
    EXPECT_EQ(FrameProfile::Percentile(samples, 0.99), 99.0);
    EXPECT_EQ(FrameProfile::Percentile(samples, 1.0), 100.0);
    // Rank zero does not exist, so a fraction of 0 has to land on the smallest sample.
    EXPECT_EQ(FrameProfile::Percentile(samples, 0.0), 1.0);
    EXPECT_EQ(FrameProfile::Percentile({7.0}, 0.99), 7.0);
    EXPECT_EQ(FrameProfile::Percentile({}, 0.5), 0.0);

    // With a single sample both percentiles are that sample, and a phase with no samples is
    // reported in words, not as zero milliseconds.
    FrameProfile profile;
    profile.AddLogic(0.25);
    EXPECT_NE(profile.Report().find("logic p50 0.250 ms, p99 0.250 ms over 1 frames"), std::string::npos)
        << profile.Report();
    EXPECT_NE(profile.Report().find("draw not measured"), std::string::npos) << profile.Report();
}

} // namespace
} // namespace lr
