#include "scenes/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lr {
namespace {

float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples())
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// How sharply a looped wave bends at sample i (its second difference), counting round the loop. A cut in the
// wave, a click, bends it far more than any tone does.
float Bend(const std::vector<float>& s, long i) {
    auto at = [&](long k) {
        long n = static_cast<long>(s.size());
        return s[static_cast<size_t>(((k % n) + n) % n)];
    };
    return std::fabs(at(i) - 2.0f * at(i - 1) + at(i - 2));
}

TEST(SoundBankTest, EffectsAreNamedLeaveHeadroomAndStartAndEndWithoutAClick) {
    struct Case {
        AudioClipPtr clip;
        const char* name;
    };
    for (const Case& c :
         {Case{SoundBank::Damage(), "damage"}, Case{SoundBank::Revive(), "revive"}, Case{SoundBank::Heal(), "heal"},
          Case{SoundBank::ShieldDamage(), "shieldDamage"}, Case{SoundBank::Coin(), "coin"},
          Case{SoundBank::EnemyDeath(), "enemyDeath"}, Case{SoundBank::BombBlast(), "bombBlast"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->name(), c.name); // recorded plays are counted by name
        EXPECT_GT(c.clip->length(), 0.1);
        EXPECT_LT(c.clip->length(), 1.5); // effects are short: they overlap often
        float peak = Peak(*c.clip);
        EXPECT_GT(peak, 0.2f);  // audible beside the music
        EXPECT_LT(peak, 0.95f); // never clipped, with room for a second sound
        EXPECT_LT(std::fabs(c.clip->samples().front()), 0.01f);
        EXPECT_LT(std::fabs(c.clip->samples().back()), 0.01f);
    }
    EXPECT_EQ(SoundBank::Coin(), SoundBank::Coin()); // made once and shared
}

TEST(SoundBankTest, EachSoundIsAsLongAsItIsSaidToBeBeforeItIsMade) {
    // The game times sounds by their stated length without making them, so a recipe must make exactly that.
    for (const SoundBank::Recipe& recipe : SoundBank::Recipes()) {
        SCOPED_TRACE(std::string(recipe.name));
        AudioClip made = recipe.make();
        EXPECT_EQ(made.name(), recipe.name);
        EXPECT_EQ(made.sampleRate(), recipe.sampleRate);
        EXPECT_EQ(made.sampleCount(), static_cast<size_t>(std::lround(recipe.seconds * recipe.sampleRate)));
    }
    EXPECT_EQ(SoundBank::Recipes().size(), 8u);
    EXPECT_NEAR(SoundBank::Heal()->length(), 0.48, 1e-4);
}

TEST(SoundBankTest, TheThemeLoopsWithoutASeam) {
    AudioClipPtr theme = SoundBank::MainTheme();
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->name(), "mainTheme");
    EXPECT_NEAR(theme->length(), 8.0, 1e-9); // four bars at 120 beats a minute, to the sample
    EXPECT_LT(Peak(*theme), 0.95f);
    // Coming round from its end to its start bends the wave no more than the music does just before and after.
    const std::vector<float>& s = theme->samples();
    float around = 0.0f;
    for (long i = -40; i < 40; ++i) {
        if (i < 0 || i > 1)
            around = std::max(around, Bend(s, i));
    }
    EXPECT_LE(std::max(Bend(s, 0), Bend(s, 1)), around);
}

} // namespace
} // namespace lr
