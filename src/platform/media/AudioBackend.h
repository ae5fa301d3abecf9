#pragma once

#include "platform/media/AudioClip.h"

#include <cstdint>

namespace lr {

// Numbers the voices the audio system starts, from 1; never reused within a world.
using VoiceId = uint64_t;

// Where the audio system's voices sound: the window's audio device, or a recorder in headless runs and tests.
// Calls come from the main thread. The backend mixes each voice at volume × master volume.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` (never null or empty) on a new voice. `pitch` is a playback-rate factor (already within
    // 0.05..4), `volume` and `masterVolume` are within 0..1.
    virtual void Play(VoiceId voice, const AudioClipPtr& clip, float pitch, float volume, float masterVolume,
                      bool loop) = 0;
    // Silences a voice before its end. Voices that reach their end are never stopped through here.
    virtual void Stop(VoiceId voice) = 0;
    // The pitch or volume of a playing voice changed.
    virtual void Update(VoiceId voice, float pitch, float volume) = 0;
    // Applies at once to every voice, playing or to come.
    virtual void SetMasterVolume(float masterVolume) = 0;
};

} // namespace lr
