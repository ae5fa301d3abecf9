/*
 * Checks generated audio clips by counting and comparing their samples, without playing anything.
 * The first two tests cover clips made at once, for valid and for unusable arguments. The last
 * covers clips that state their length up front and run a recipe later, when samples are needed,
 * including from several threads at once.
 */
#include "platform/media/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace lr {
namespace {

// Measures pitch without a spectrum: a sine changes sign twice per cycle, so 100 cycles give about
// 200 crossings. Zero counts as positive, and the callers allow a small tolerance for the ends of
// the clip.
int ZeroCrossings(const AudioClip& clip) {
    int crossings = 0;
    for (size_t i = 1; i < clip.sampleCount(); ++i) {
        if ((clip.samples()[i - 1] < 0.0f) != (clip.samples()[i] < 0.0f))
            ++crossings;
    }
    return crossings;
}

TEST(AudioClipTest, SynthesisedClipsHaveTheirLengthAndPitch) {
    AudioClip tone = AudioClip::Tone("coin", 1000.0f, 0.1f, 0.5f, AudioClip::Waveform::Sine, 8000);
    EXPECT_EQ(tone.sampleCount(), 800u);
    EXPECT_DOUBLE_EQ(tone.length(), 0.1);
    EXPECT_NEAR(ZeroCrossings(tone), 200, 2); // 100 cycles
    for (float s : tone.samples())
        EXPECT_LE(std::abs(s), 0.5f + 1e-6f);

    AudioClip chirp = AudioClip::Chirp("rise", 100.0f, 400.0f, 1.0f, 0.5f, AudioClip::Waveform::Sine, 8000);
    // 300 / 1.386 is about 216 cycles in the one second, so about 432 crossings; a linear glide
    // would average 250 Hz and give about 500.
    EXPECT_NEAR(ZeroCrossings(chirp), 2 * 216, 4); // exponential glide: (400 - 100) / ln 4 cycles

    // 800 samples of tone, 400 of silence (0.05 s at 8000 Hz) and 800 of tone again.
    AudioClip jingle = tone.Then(AudioClip::Silence("gap", 0.05f, 8000)).Then(tone);
    EXPECT_EQ(jingle.sampleCount(), 2000u);

    AudioClip shaped = AudioClip::Noise("hit", 0.2f, 1.0f, 7, 8000).WithEnvelope(0.01f, 0.05f, 0.3f, 0.1f);
    EXPECT_EQ(shaped.samples().front(), 0.0f);
    EXPECT_NEAR(shaped.samples().back(), 0.0f, 0.02f);
    // Noise is repeatable: with the other arguments equal, the samples match and the name plays no
    // part.
    EXPECT_EQ(AudioClip::Noise("hit", 0.2f, 1.0f, 7, 8000).samples(),
              AudioClip::Noise("other", 0.2f, 1.0f, 7, 8000).samples());
}

TEST(AudioClipTest, BadRequestsGiveEmptyOrSilentClips) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        AudioClip clip;
        size_t samples;
    };
    // A zero frequency keeps its length, 0.1 s at 1000 Hz being 100 samples, whereas an unusable
    // length gives none. The negative rate yields 441 samples for 0.01 s, which means 44100 Hz was
    // used.
    const Case cases[] = {
        {"no length", AudioClip::Tone("a", 440.0f, 0.0f), 0},
        {"negative length", AudioClip::Noise("b", -1.0f), 0},
        {"NaN length", AudioClip::Chirp("c", 100.0f, 200.0f, nan), 0},
        {"no frequency", AudioClip::Tone("d", 0.0f, 0.1f, 0.5f, AudioClip::Waveform::Sine, 1000), 100},
        {"bad rate falls back", AudioClip::Tone("e", 440.0f, 0.01f, 0.5f, AudioClip::Waveform::Sine, -5), 441},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.clip.sampleCount(), c.samples);
        for (float s : c.clip.samples())
            EXPECT_TRUE(std::isfinite(s));
    }
    // Samples passed in directly are clamped to the range -1 to 1, and NaN becomes silence.
    AudioClip wild("wild", 8000, {2.0f, nan, -3.0f});
    EXPECT_EQ(wild.samples(), (std::vector<float>{1.0f, 0.0f, -1.0f}));
}

TEST(AudioClipTest, AnOnDemandClipIsTimedAtOnceAndMadeOnceWhenItsSamplesAreFirstNeeded) {
    // Atomic because the recipe may run on any of the asking threads. The recipes hold a reference
    // to it, so it has to outlive the clips.
    std::atomic<int> made{0};
    auto recipe = [&made](float seconds) {
        return [&made, seconds] {
            ++made;
            return AudioClip::Tone("beep", 440.0f, seconds, 0.5f, AudioClip::Waveform::Sine, 8000);
        };
    };
    AudioClipPtr clip = AudioClip::OnDemand("beep", 8000, 0.5f, recipe(0.5f));
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->sampleCount(), 4000u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_FALSE(clip->empty());
    EXPECT_EQ(made, 0); // nothing made to know its length

    // Threads that ask at once share one making.
    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] { clip->Prepare(); });
    // Joining comes before the count is read, so every request has finished by then.
    for (std::thread& asker : askers)
        asker.join();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(clip->samples().size(), 4000u);
    EXPECT_EQ(clip->samples(), AudioClip::Tone("beep", 440.0f, 0.5f, 0.5f, AudioClip::Waveform::Sine, 8000).samples());
    AudioClip louder = clip->MixedWith(*clip);
    EXPECT_EQ(louder.sampleCount(), 4000u);
    EXPECT_EQ(made, 1);

    // A recipe that makes more or less than it said is fitted to what it said, so its timing holds.
    AudioClipPtr longer = AudioClip::OnDemand("long", 8000, 0.25f, recipe(0.5f));
    AudioClipPtr shorter = AudioClip::OnDemand("short", 8000, 0.5f, recipe(0.25f));
    EXPECT_EQ(longer->samples().size(), 2000u);
    ASSERT_EQ(shorter->samples().size(), 4000u);
    EXPECT_EQ(shorter->samples().back(), 0.0f);
    EXPECT_TRUE(AudioClip::OnDemand("none", 8000, -1.0f, recipe(0.5f))->empty());
}

} // namespace
} // namespace lr
