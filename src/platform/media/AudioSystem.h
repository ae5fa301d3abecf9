#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioBackend.h"

#include <memory>
#include <vector>

namespace lr {

class AudioSource;

// The world's sound: the voices that audio sources start, the master volume (global, kept across scenes) and
// the backend they sound on (a NullAudioBackend until the window sets a device).
//
// Sound runs in real time: pausing the game (time scale 0) does not pause it. A voice lasts its clip's length
// divided by its pitch, on the world's real-time clock, so that which sounds are playing is the same in a run
// and in its replay whatever the device does. Each frame (Animate) the system forgets voices that have ended and
// hands the backend the pitch and volume changes of its sources' main voices.
class AudioSystem : public FrameSystem {
public:
    explicit AudioSystem(World& world);

    int order() const override { return 300; } // after followers and tweens
    void Animate(float) override;

    // Null restores a fresh NullAudioBackend. Voices playing on the old backend are stopped there and forgotten.
    void SetBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend& backend() const { return *_backend; }

    // The global output volume, 0..1 (0 silences the game). Out-of-range values are clamped; NaN reads as 0.
    float masterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);

    // --- Used by audio sources ---------------------------------------------------------------------------------
    // Starts a voice for `source`. A main voice follows the source's pitch and volume while it plays; a one-shot
    // keeps those it started with. Returns 0 (and starts nothing) for a null or empty clip.
    VoiceId Start(AudioSource& source, const AudioClipPtr& clip, float pitch, float volume, bool loop, bool main);
    void Stop(VoiceId voice);
    void StopAll(const AudioSource& source);
    bool IsPlaying(VoiceId voice) const;
    bool IsPlaying(const AudioSource& source) const;
    // Voices still sounding.
    int voiceCount() const;

    // The pitch and volume a backend is given: pitch within 0.05..4 (1 when not a number), volume within 0..1
    // (0 when not a number).
    static float SanePitch(float pitch);
    static float SaneVolume(float volume);

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> owner;
        const AudioSource* ownerKey = nullptr; // compared only, never followed
        double endTime = 0.0;                  // real seconds; infinite when looping
        float pitch = 1.0f;
        float volume = 1.0f;
        bool main = false;
    };

    bool Sounding(const Voice& voice) const;
    double now() const;

    std::shared_ptr<AudioBackend> _backend;
    float _masterVolume = 1.0f;
    std::vector<Voice> _voices;
    VoiceId _nextVoice = 1;
};

} // namespace lr
