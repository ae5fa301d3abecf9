#pragma once

#include "platform/core/Behaviour.h"
#include "platform/media/AudioBackend.h"

namespace lr {

// Plays clips on its object. Play() plays `clip` on the source's main voice (restarting it); PlayOneShot() lays
// a clip over whatever is playing, at the source's current pitch and volume, and leaves it to end on its own.
// Only an enabled source on an active object plays; deactivating, disabling or destroying it silences all it
// started. The sound is heard at volume × the master volume of the world's AudioSystem.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipPtr clip, float volume = 1.0f, bool loop = false)
        : clip(std::move(clip)), volume(volume), loop(loop) {}
    // A copy keeps the designer values and plays nothing.
    AudioSource(const AudioSource& other);

    AudioClipPtr clip;
    float pitch = 1.0f;  // playback-rate factor: 2 is an octave up and half as long
    float volume = 1.0f; // 0..1
    bool loop = false;   // for Play(); one-shots never loop
    bool playOnEnable = false;

    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();
    // Whether anything this source started is still sounding.
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const AudioClipPtr& what, const char* operation);

    VoiceId _voice = 0;
};

} // namespace lr
