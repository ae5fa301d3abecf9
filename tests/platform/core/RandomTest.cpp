/*
 * Checks the generator's exact output for a seed, and the bounds, spread and edge cases of its
 * ranges. The int range leaves its maximum out, while the float range can return both ends; when
 * the maximum is not above the minimum, both return the minimum. Seeds are fixed, so the
 * statistical checks give the same result on every run and their tolerances cannot fail by chance.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace lr {
namespace {

TEST(RandomTest, ASeedGivesTheSameSequenceEverywhere) {
    // Replays depend on this exact sequence; changing the algorithm breaks every recorded run.
    Random random(7);
    const std::vector<uint32_t> expected = {0x4be788d7u, 0xfa6ac9dcu, 0x68ef91eau, 0xe32a3f28u, 0x2580c85cu};
    for (const uint32_t value : expected)
        EXPECT_EQ(random.Next(), value);
    EXPECT_EQ(random.seed(), 7u);
}

TEST(RandomTest, SeedRestartsTheSequenceAndSeedsDiffer) {
    Random a(99);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(a.Range(0, 1000));
    a.Seed(99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.Range(0, 1000), first[i]);

    Random b(100);
    int same = 0;
    for (int i = 0; i < 20; ++i)
        same += b.Range(0, 1000) == first[i];
    // Different seeds may still agree now and then: at about 1 in 1000 per draw, 20 draws give
    // 0.02 matches on average, so three would point to related sequences.
    EXPECT_LT(same, 3);
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST(RandomTest, IntRangeEdges) {
    struct Case {
        int min, max;
    };
    // The first three ranges are empty or reversed and must return min. The next three hold a
    // single value, at zero and at both limits of int. The last spans 2^32 - 1, which does not fit
    // in an int, so max - min must not be computed as one.
    const Case cases[] = {
        {5, 5}, {5, 2}, {INT_MAX, INT_MIN}, {0, 1}, {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MAX}};
    Random random(3);
    for (const Case& c : cases) {
        for (int i = 0; i < 200; ++i) {
            const int value = random.Range(c.min, c.max);
            if (c.max <= c.min) {
                ASSERT_EQ(value, c.min) << c.min << ", " << c.max;
            } else {
                ASSERT_GE(value, c.min) << c.min << ", " << c.max;
                ASSERT_LT(value, c.max) << c.min << ", " << c.max;
            }
        }
    }
}

TEST(RandomTest, IntRangeIsUnbiasedForLargeSpans) {
    // A span of 3 * 2^30: taking the raw draw modulo the span would put half the results in the first third.
    const int min = INT_MIN;
    const int max = 1 << 30; // INT_MIN + 3 * 2^30
    const int firstThirdEnd = INT_MIN + (1 << 30);
    Random random(11);
    const int draws = 30000;
    int inFirstThird = 0;
    for (int i = 0; i < draws; ++i)
        inFirstThird += random.Range(min, max) < firstThirdEnd;
    // For a fair generator the share over 30000 draws strays by about 0.003, so 0.02 leaves ample
    // room and still rejects the one half that a plain modulo gives.
    EXPECT_NEAR(static_cast<double>(inFirstThird) / draws, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    // Each end comes up about once in 2^24 draws; seed 7 shows both within the first few million.
    Random random(7);
    bool low = false;
    bool high = false;
    // The cap of 2^26 draws gives each end about four chances on average; the loop stops as soon
    // as both have been seen.
    for (int i = 0; i < (1 << 26) && !(low && high); ++i) {
        const float value = random.Range(2.0f, 5.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 5.0f);
        low = low || value == 2.0f;
        high = high || value == 5.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST(RandomTest, FloatRangeEdges) {
    Random random(5);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float unit = random.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        sum += unit;
        // Ends whose difference rounds in float must still never be passed.
        const float narrow = random.Range(0.1f, 0.7f);
        ASSERT_GE(narrow, 0.1f);
        ASSERT_LE(narrow, 0.7f);
        // The distance between these ends is twice FLT_MAX, which is infinite in float, so a plain
        // min + unit * (max - min) would not stay finite.
        const float huge = random.Range(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(huge));
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(random.Range(3.0f, 1.0f), 3.0f);
    // Comparisons with NaN are false, so a test for max <= min alone would let it through; the
    // result must still be min.
    EXPECT_EQ(random.Range(1.0f, NAN), 1.0f);
}

} // namespace
} // namespace lr
