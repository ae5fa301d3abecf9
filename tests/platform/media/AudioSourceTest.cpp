/*
 * Plays sounds through an audio source into a null backend that records what it is told, so no
 * sound device is involved. The tests read those records for pitch, volume and looping, and the
 * source itself for whether a voice is still running. Refused requests are checked through the log
 * and by the number of recorded plays staying the same.
 */
#include "platform/media/AudioSource.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/NullAudioBackend.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

struct Sound {
    World world{1};
    std::shared_ptr<NullAudioBackend> backend = std::make_shared<NullAudioBackend>();
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    AudioClipPtr blip = AudioClip::Tone("blip", 880.0f, 0.5f).Share(); // 0.5 s
    AudioClipPtr theme = AudioClip::Tone("theme", 220.0f, 2.0f).Share();
    AudioSource* source = nullptr;

    Sound() {
        // The backend is in place before the source exists, so it records whatever the source
        // starts.
        world.Register<AudioSystem>().SetBackend(backend);
        world.log().AddSink(log);
        source = world.CreateObject("Rider")->AddComponent<AudioSource>();
    }
};

TEST(AudioSourceTest, TheBackendHearsPitchVolumeAndMasterVolume) {
    Sound sound;
    auto& audio = sound.world.System<AudioSystem>();
    sound.source->pitch = 0.93f;
    sound.source->volume = 0.8f;
    // The one-shot volume multiplies the source's own, 0.8 * 0.5 = 0.4, while the pitch is taken
    // from the source as it is.
    sound.source->PlayOneShot(sound.blip, 0.5f);

    audio.SetMasterVolume(0.0f); // the sound switch off: sounds still play, silenced
    sound.source->clip = sound.theme;
    sound.source->loop = true;
    sound.source->Play();

    // Above the range, the master volume is held at 1, and the backend receives the held value,
    // not 3.
    audio.SetMasterVolume(3.0f);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_EQ(sound.backend->masterVolume(), 1.0f);

    // A silenced play still reaches the backend. Each record keeps the master volume from the
    // moment its sound started, so the first says 1 and the second 0 whatever was set later.
    ASSERT_EQ(sound.backend->plays().size(), 2u);
    const auto& oneShot = sound.backend->plays()[0];
    EXPECT_EQ(oneShot.clip, "blip");
    EXPECT_FLOAT_EQ(oneShot.pitch, 0.93f);
    EXPECT_FLOAT_EQ(oneShot.volume, 0.4f);
    EXPECT_FLOAT_EQ(oneShot.masterVolume, 1.0f);
    EXPECT_FALSE(oneShot.loop);
    const auto& music = sound.backend->plays()[1];
    EXPECT_EQ(music.clip, "theme");
    EXPECT_FLOAT_EQ(music.masterVolume, 0.0f);
    EXPECT_TRUE(music.loop);
}

TEST(AudioSourceTest, AVoiceLastsItsLengthOverItsPitchInRealTimeEvenWhilePaused) {
    Sound sound;
    // A time scale of zero stops game time, so the voice can run out below only if it is timed by
    // real time.
    sound.world.clock().SetTimeScale(0.0f);
    sound.source->pitch = 2.0f; // 0.5 s at double speed: 0.25 s
    sound.source->PlayOneShot(sound.blip);
    EXPECT_TRUE(sound.source->isPlaying());
    sound.world.RunFrames(14); // 14/60 s < 0.25 s
    EXPECT_TRUE(sound.source->isPlaying());
    // 16 frames make about 0.267 s, just past the 0.25 s the voice lasts; the finished voice is
    // also dropped from the system's count.
    sound.world.RunFrames(2);
    EXPECT_FALSE(sound.source->isPlaying());
    EXPECT_EQ(sound.world.System<AudioSystem>().voiceCount(), 0);
}

TEST(AudioSourceTest, StoppingOrHidingTheSourceSilencesWhatItStarted) {
    Sound sound;
    sound.source->clip = sound.theme;
    sound.source->loop = true;
    sound.source->Play();
    sound.source->PlayOneShot(sound.blip);
    // Switching the object off stops both the looping clip and the one-shot, hence two stops.
    sound.source->gameObject().SetActive(false);
    EXPECT_FALSE(sound.source->isPlaying());
    EXPECT_EQ(sound.backend->stopped().size(), 2u);

    sound.source->Play(); // inactive: refused with a line
    EXPECT_TRUE(sound.log->Contains("AudioSource on Rider: not active; Play ignored"));
    sound.source->gameObject().SetActive(true);
    sound.source->clip = nullptr;
    sound.source->Play();
    EXPECT_TRUE(sound.log->Contains("AudioSource on Rider: Play with no clip"));
    // Still the two plays from before the source was hidden: neither refused `Play` reached the
    // backend.
    EXPECT_EQ(sound.backend->plays().size(), 2u);
}

TEST(AudioSourceTest, ATemplateCopyPlaysNothingUntilAskedAndKeepsItsSettings) {
    Sound sound;
    GameObject* bomb = sound.world.CreateTemplate("Bomb");
    auto* original = bomb->AddComponent<AudioSource>(sound.blip, 0.6f);
    original->pitch = 1.05f;
    // Instantiating from a component returns the matching component on the copied object, so its
    // settings can be checked directly.
    auto* copy = sound.world.Instantiate(*original);
    EXPECT_FALSE(copy->isPlaying());
    copy->Play();
    // A single play shows that neither making the template nor copying it started a sound.
    ASSERT_EQ(sound.backend->plays().size(), 1u);
    EXPECT_FLOAT_EQ(sound.backend->plays()[0].pitch, 1.05f);
    EXPECT_FLOAT_EQ(sound.backend->plays()[0].volume, 0.6f);
}

} // namespace
} // namespace lr
