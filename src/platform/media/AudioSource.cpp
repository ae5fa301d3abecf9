/*
 * Turns play and stop requests on a component into voices of the world's AudioSystem. Every start
 * passes CanPlay first, and disabling the source stops all its voices.
 */
#include "platform/media/AudioSource.h"

#include "platform/core/World.h"
#include "platform/media/AudioSystem.h"

namespace lr {

// _voice stays 0, so restarting the copy cannot stop the original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), clip(other.clip), pitch(other.pitch), volume(other.volume), loop(other.loop),
      playOnEnable(other.playOnEnable) {}

bool AudioSource::CanPlay(const AudioClipPtr& what, const char* operation) {
    if (!isActiveAndEnabled()) {
        Report(std::string("not active; ") + operation + " ignored");
        return false;
    }
    if (!what || what->empty()) {
        Report(operation + (what ? " of an empty clip " + what->name() : std::string(" with no clip")));
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay(clip, "Play"))
        return;
    AudioSystem& audio = world().System<AudioSystem>();
    // Ends only the previous main voice; one-shots play on. An id of 0 or of a forgotten voice
    // matches nothing.
    audio.Stop(_voice);
    _voice = audio.Start(*this, clip, pitch, volume, loop, true);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!CanPlay(oneShot, "PlayOneShot"))
        return;
    float scale = AudioSystem::SaneVolume(volumeScale);
    // The volume is clamped before scaling, so 2 at a scale of 0.5 sounds at 0.5, not 1.
    world().System<AudioSystem>().Start(*this, oneShot, pitch, AudioSystem::SaneVolume(volume) * scale, false, false);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = world().FindSystem<AudioSystem>())
        audio->StopAll(*this);
    _voice = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = world().FindSystem<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

void AudioSource::OnEnable() {
    if (playOnEnable && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace lr
