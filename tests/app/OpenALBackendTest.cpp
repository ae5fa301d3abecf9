/*
 * Plays sounds through the real chain of AudioSource, AudioSystem and OpenALBackend, then measures
 * what comes out. The loopback device mixes into memory only when asked, so sound time advances by
 * the length of each Render call and the results do not depend on the wall clock. Loudness is
 * judged by RMS and pitch by zero crossings, while the backend's counters show how voices, sources
 * and buffers are reused. The last test opens a real device instead, and accepts either outcome.
 */
#include "app/OpenALBackend.h"

#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <vector>

namespace lr {
namespace {

constexpr int kRate = 48000; // unlike the clips' 44100, so the device resamples as a real one would

// The game's sound path (source, audio system, backend) mixing into memory through the loopback device.
struct Loopback {
    World world{1};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::shared_ptr<OpenALBackend> backend;
    std::string error;
    AudioSource* source = nullptr;

    // The services are registered before AudioSystem is looked up, and the log sink before both so
    // that it catches their messages. Opening the loopback may fail: backend then stays null with
    // the reason in error, so a test must run OPEN_LOOPBACK_OR_SKIP before it calls Render.
    Loopback() {
        world.log().AddSink(log);
        RegisterPlatformServices(world);
        backend = OpenALBackend::OpenLoopback(kRate, &error, &world.log());
        if (backend)
            world.System<AudioSystem>().SetBackend(backend);
        source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    }

    // One float per frame, as the mix is mono: 0.25 s gives 12000 samples. Calls whose result is
    // dropped still move the sound forward.
    std::vector<float> Render(float seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * kRate));
        backend->RenderLoopback(out.data(), static_cast<int>(out.size()));
        return out;
    }
};

// A macro, because GTEST_SKIP and ASSERT_TRUE return from the function they stand in; inside a
// helper function they would leave the test running on with a null backend.
#define OPEN_LOOPBACK_OR_SKIP(sound)                                                                                   \
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)                                               \
        GTEST_SKIP() << "this OpenAL library has no loopback device (ALC_SOFT_loopback); nothing to render into";      \
    ASSERT_TRUE(sound.backend) << sound.error

double Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The frequency of a steady tone from the times of its rising zero crossings, interpolated between samples.
double Frequency(const std::vector<float>& samples) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            // From -0.1 to 0.3 the fraction is -0.1 / -0.4 = 0.25, so the crossing lies a quarter
            // of a sample after i - 1.
            double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    // N crossings enclose N - 1 whole periods. With fewer than two there is no period to measure,
    // and 0 is returned instead of dividing by zero.
    return crossings < 2 ? 0.0 : (crossings - 1) * kRate / (last - first);
}

TEST(OpenALBackendTest, TheMixPlaysAToneAtItsPitchTimesItsFrequency) {
    const AudioClipPtr tone = AudioClip::Tone("tone", 440.0f, 2.0f, 0.5f).Share();
    struct Case {
        float pitch;
        double hertz;
    };
    for (Case c : {Case{1.0f, 440.0}, Case{2.0f, 880.0}, Case{0.5f, 220.0}}) {
        SCOPED_TRACE(c.pitch);
        Loopback sound;
        OPEN_LOOPBACK_OR_SKIP(sound);
        sound.source->clip = tone;
        sound.source->pitch = c.pitch;
        sound.source->Play();
        sound.Render(0.02f); // past the onset
        std::vector<float> mixed = sound.Render(0.25f);
        EXPECT_NEAR(Frequency(mixed), c.hertz, c.hertz * 0.005);
        // A sine's RMS is its amplitude over the square root of two, here about 0.354.
        EXPECT_NEAR(Rms(mixed), 0.5 / std::sqrt(2.0), 0.05); // a mono source on a mono mix keeps its level
    }
}

TEST(OpenALBackendTest, MasterVolumeZeroRendersSilenceWhetherSetBeforeOrDuringASound) {
    const AudioClipPtr hum = AudioClip::Tone("hum", 330.0f, 0.2f, 0.8f).Share();
    for (bool beforePlay : {true, false}) {
        SCOPED_TRACE(beforePlay ? "set before playing" : "set while playing");
        Loopback sound;
        OPEN_LOOPBACK_OR_SKIP(sound);
        auto& audio = sound.world.System<AudioSystem>();
        sound.source->clip = hum;
        // The clip lasts 0.2 s but far more is rendered, so without looping the silence could
        // simply be the clip's end.
        sound.source->loop = true;
        if (beforePlay)
            audio.SetMasterVolume(0.0f);
        sound.source->Play();
        if (!beforePlay) {
            EXPECT_GT(Rms(sound.Render(0.1f)), 0.3);
            audio.SetMasterVolume(0.0f);
            sound.Render(0.02f); // the mixer fades gain changes over a few milliseconds
        }
        EXPECT_LT(Rms(sound.Render(0.5f)), 1e-5);

        audio.SetMasterVolume(1.0f); // the loop was only silenced, it still plays
        sound.Render(0.02f);
        EXPECT_GT(Rms(sound.Render(0.1f)), 0.3);
    }
}

TEST(OpenALBackendTest, PitchAndVolumeChangesReachAPlayingSound) {
    Loopback sound;
    OPEN_LOOPBACK_OR_SKIP(sound);
    sound.source->clip = AudioClip::Tone("engine", 200.0f, 1.0f, 0.5f).Share();
    sound.source->loop = true;
    sound.source->Play();
    sound.Render(0.05f);
    sound.source->pitch = 1.5f;
    sound.source->volume = 0.5f;
    // Pitch and volume are plain fields, so setting them reaches the backend only when a frame
    // runs. Expected are 200 × 1.5 = 300 Hz and an amplitude of 0.5 × 0.5 = 0.25.
    sound.world.RunFrames(1); // the audio system hands the changes over
    sound.Render(0.02f);
    std::vector<float> mixed = sound.Render(0.25f);
    EXPECT_NEAR(Frequency(mixed), 300.0, 1.5);
    EXPECT_NEAR(Rms(mixed), 0.25 / std::sqrt(2.0), 0.02);
}

TEST(OpenALBackendTest, ClipsUploadOnceSourcesAreReusedAndStoppedSoundsGoQuiet) {
    Loopback sound;
    OPEN_LOOPBACK_OR_SKIP(sound);
    AudioClipPtr blip = AudioClip::Tone("blip", 660.0f, 0.05f).Share();
    for (int i = 0; i < 5; ++i) {
        sound.source->PlayOneShot(blip);
        sound.Render(0.1f); // longer than the blip: it ends and hands its source back
    }
    EXPECT_EQ(sound.backend->voiceCount(), 0);
    EXPECT_EQ(sound.backend->uploadCount(), 1);
    EXPECT_EQ(sound.backend->sourceCount(), 1);
    EXPECT_LT(Rms(sound.Render(0.1f)), 1e-6);

    // A loop outlives its clip's length until it is stopped.
    sound.source->clip = blip;
    sound.source->loop = true;
    sound.source->Play();
    sound.Render(0.3f);
    EXPECT_EQ(sound.backend->voiceCount(), 1);
    EXPECT_GT(Rms(sound.Render(0.1f)), 0.2);
    sound.source->Stop();
    EXPECT_EQ(sound.backend->voiceCount(), 0);
    EXPECT_LT(Rms(sound.Render(0.1f)), 1e-6);
    EXPECT_EQ(sound.backend->sourceCount(), 1);

    // A clip nobody holds any more gives its buffer back when the next one is uploaded.
    sound.source->clip = nullptr;
    // Both the source's clip and this handle must go, since either would keep the clip alive and
    // its buffer in use. uploadCount is a running total and reaches 2, while bufferCount counts
    // only what is held now.
    blip.reset();
    sound.source->PlayOneShot(AudioClip::Tone("chime", 990.0f, 0.05f).Share());
    EXPECT_EQ(sound.backend->bufferCount(), 1);
    EXPECT_EQ(sound.backend->uploadCount(), 2);
    EXPECT_TRUE(sound.log->lines().empty()) << sound.log->lines().front();
}

TEST(OpenALBackendTest, MoreSoundsThanSourcesCutTheOldestOneShotButNeverTheMusic) {
    Loopback sound;
    OPEN_LOOPBACK_OR_SKIP(sound);
    sound.source->clip = AudioClip::Tone("theme", 220.0f, 1.0f, 0.4f).Share();
    sound.source->loop = true;
    sound.source->Play();
    // Silent one-shots take up voices without adding to the mix, so the frequency and level
    // measured below belong to the theme alone.
    const AudioClipPtr hush = AudioClip::Silence("hush", 1.0f).Share();
    // With the theme this asks for 11 voices more than the limit, so 11 one-shots have to give
    // way.
    for (int i = 0; i < OpenALBackend::kMaxVoices + 10; ++i)
        sound.source->PlayOneShot(hush);
    EXPECT_EQ(sound.backend->voiceCount(), OpenALBackend::kMaxVoices);
    EXPECT_EQ(sound.backend->sourceCount(), OpenALBackend::kMaxVoices);
    std::vector<float> mixed = sound.Render(0.2f);
    EXPECT_NEAR(Frequency(mixed), 220.0, 1.0); // the theme still sounds
    EXPECT_GT(Rms(mixed), 0.2);
}

TEST(OpenALBackendTest, WithoutAnOutputDeviceOpenGivesAReasonInsteadOfABackend) {
    Log log;
    std::string error;
    auto backend = OpenALBackend::Open(&log, &error);
    // Whether a device exists depends on the machine, so both outcomes are checked: a backend with
    // an empty error, or none with a reason.
    if (backend) {
        EXPECT_EQ(error, "");
        EXPECT_FALSE(backend->loopback());
    } else {
        EXPECT_NE(error.find("audio: no sound output device"), std::string::npos) << error;
        std::cout << "[          ] " << error << "\n";
    }
    std::string reason;
    EXPECT_EQ(OpenALBackend::OpenLoopback(0, &reason), nullptr);
    EXPECT_NE(reason.find("sample rate 0"), std::string::npos) << reason;
}

} // namespace
} // namespace lr
