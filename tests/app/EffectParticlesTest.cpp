#include "app/EffectParticles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lr {
namespace {

bool AllFinite(const std::vector<Particle>& particles) {
    for (const Particle& p : particles) {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(p.from[i]) || !std::isfinite(p.to[i]))
                return false;
        if (!std::isfinite(p.width) || !std::isfinite(p.color.a))
            return false;
    }
    return true;
}

TEST(EffectParticlesTest, EveryKindDrawsRepeatablyAroundItsOrigin) {
    for (const char* kind : {"dust", "lightning", "explosion", "revive", "confetti", "something new"}) {
        EffectMoment moment{kind, {9, 1, 40}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0.5f, 0.2f, 1},
                            2.0f, 0.3f,       1.5f,      42};
        std::vector<Particle> first, second;
        EffectParticles::Emit(moment, first);
        EffectParticles::Emit(moment, second);
        ASSERT_FALSE(first.empty()) << kind;
        ASSERT_EQ(first.size(), second.size()) << kind;
        EXPECT_TRUE(AllFinite(first)) << kind;
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].from, second[i].from) << kind; // a replay draws the same
            EXPECT_LT(glm::length(first[i].from - moment.origin), 4.0f * moment.size) << kind;
        }
    }
}

// Speed lines are glowing streaks along the rider's way on both sides of it, clear of the road straight ahead,
// that rush back past it: a moment later most are nearer (those that came in again far ahead excepted), and
// they turn with the rider.
TEST(EffectParticlesTest, SpeedLinesRushBackAlongTheRidersWayOnEitherSide) {
    for (glm::vec3 forward : {glm::vec3(0, 0, 1), glm::normalize(glm::vec3(0, 0.3f, 1))}) {
        const glm::vec3 right(1, 0, 0), up = glm::cross(forward, right), origin(6.5f, 1, 100);
        auto at = [&](float age) {
            std::vector<Particle> streaks;
            EffectParticles::Emit({"speedlines", origin, right, up, forward, glm::vec4(1), 45.0f, age, 0.0f, 9},
                                  streaks);
            return streaks;
        };
        const std::vector<Particle> now = at(1.0f), soon = at(1.02f);
        ASSERT_EQ(now.size(), soon.size());
        ASSERT_GT(now.size(), 10u);
        int left = 0, rightSide = 0, nearer = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            const Particle& p = now[i];
            EXPECT_TRUE(p.additive);
            EXPECT_GT(glm::dot(glm::normalize(p.to - p.from), forward), 0.999f) << "along the way";
            const float across = glm::dot(p.from - origin, right);
            EXPECT_GE(std::abs(across), 2.5f) << "clear of the road ahead";
            (across < 0 ? left : rightSide) += 1;
            nearer += glm::dot(soon[i].to - p.to, forward) < 0.0f;
        }
        EXPECT_GT(left, 5);
        EXPECT_GT(rightSide, 5);
        EXPECT_GE(nearer, static_cast<int>(now.size()) - 3);
    }
}

// A coin's glint is dark most of the time and flashes now and then; coins side by side flash at other times.
TEST(EffectParticlesTest, AGlintFlashesNowAndThenAndNeighboursFlashApart) {
    auto flashing = [](glm::vec3 origin, float age) {
        EffectMoment moment{"glint", origin, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, glm::vec4(1), 1.1f, age, 0.0f, 7};
        std::vector<Particle> out;
        EffectParticles::Emit(moment, out);
        EXPECT_TRUE(AllFinite(out));
        return !out.empty();
    };
    constexpr int kSteps = 120; // two periods and more, in 1/30 s
    int lit = 0, together = 0;
    for (int i = 0; i < kSteps; ++i) {
        const float age = static_cast<float>(i) / 30.0f;
        const bool here = flashing({2.0f, 1.1f, 40.0f}, age);
        lit += here;
        together += here && flashing({2.0f, 1.1f, 44.0f}, age);
    }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, kSteps / 2);
    EXPECT_LT(together, lit);
}

TEST(EffectParticlesTest, TimedEffectsEndAndBadSizesDrawNothing) {
    std::vector<Particle> out;
    EffectMoment over{"explosion", {}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, glm::vec4(1), 4.0f, 1.6f, 1.5f, 1};
    EffectParticles::Emit(over, out);
    EXPECT_TRUE(out.empty()) << "an explosion past its duration";

    for (float size : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EffectMoment bad{"dust", {}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, glm::vec4(1), size, 0.2f, 0.0f, 1};
        EffectParticles::Emit(bad, out);
        EXPECT_TRUE(out.empty()) << size;
    }
}

} // namespace
} // namespace lr
