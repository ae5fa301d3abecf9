/*
 * Keeps a list of voices with computed end times and passes starts, stops and changes to the
 * backend. Whether a voice sounds is decided by comparing the clock with its end time, never by
 * asking the backend. Ended voices stay listed until Animate drops them, so the queries and stops
 * test Sounding first.
 */
#include "platform/media/AudioSystem.h"

#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lr {

AudioSystem::AudioSystem(World& world) : FrameSystem(world), _backend(std::make_shared<NullAudioBackend>()) {}

float AudioSystem::SanePitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.0f) : 1.0f;
}

float AudioSystem::SaneVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

double AudioSystem::now() const {
    return world().clock().realTime();
}

bool AudioSystem::Sounding(const Voice& voice) const {
    return now() < voice.endTime;
}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
    for (const Voice& voice : _voices) {
        if (Sounding(voice))
            _backend->Stop(voice.id);
    }
    _voices.clear();
    _backend = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
    // The new backend has not been told the volume yet, so it must be passed on before any voice
    // starts.
    _backend->SetMasterVolume(_masterVolume);
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = SaneVolume(volume);
    _backend->SetMasterVolume(_masterVolume);
}

VoiceId AudioSystem::Start(AudioSource& source, const AudioClipPtr& clip, float pitch, float volume, bool loop,
                           bool main) {
    if (!clip || clip->empty())
        return 0;
    Voice voice;
    voice.id = _nextVoice++;
    voice.owner = &source;
    voice.ownerKey = &source;
    voice.pitch = SanePitch(pitch);
    voice.volume = SaneVolume(volume);
    voice.main = main;
    // A 2 s clip at pitch 2 ends 1 s from now. Dividing by the clamped pitch, at least 0.05, rules
    // out a zero divisor.
    voice.endTime = loop ? std::numeric_limits<double>::infinity() : now() + clip->length() / voice.pitch;
    _voices.push_back(voice);
    _backend->Play(voice.id, clip, voice.pitch, voice.volume, _masterVolume, loop);
    return voice.id;
}

void AudioSystem::Stop(VoiceId id) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == id; });
    if (it == _voices.end())
        return;
    // An ended voice is only forgotten, since the backend expects no stop for a voice that reached
    // its end.
    if (Sounding(*it))
        _backend->Stop(id);
    _voices.erase(it);
}

void AudioSystem::StopAll(const AudioSource& source) {
    std::erase_if(_voices, [&](const Voice& v) {
        if (v.ownerKey != &source)
            return false;
        if (Sounding(v))
            _backend->Stop(v.id);
        return true;
    });
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    return id != 0 &&
           std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == id && Sounding(v); });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& v) { return v.ownerKey == &source && Sounding(v); });
}

int AudioSystem::voiceCount() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return Sounding(v); }));
}

void AudioSystem::Animate(float) {
    // Done first, so the loop below sends no update for a voice that has already ended.
    std::erase_if(_voices, [&](const Voice& v) { return !Sounding(v); });
    for (Voice& voice : _voices) {
        if (!voice.main)
            continue;
        AudioSource* source = voice.owner.get();
        // A voice whose source is gone keeps its last pitch and volume until it ends or is
        // stopped.
        if (!source)
            continue;
        float pitch = SanePitch(source->pitch), volume = SaneVolume(source->volume);
        // Compares clamped values, so a source left at pitch 5 matches the stored 4 and does not
        // cause an update every frame.
        if (pitch == voice.pitch && volume == voice.volume)
            continue;
        // A pitch change also changes how long the rest of the clip lasts.
        if (std::isfinite(voice.endTime))
            voice.endTime = now() + (voice.endTime - now()) * voice.pitch / pitch;
        // Stored only after the end time is rescaled, which needs the old pitch: 3 s left at pitch
        // 1 becomes 1.5 s at pitch 2. A looping voice keeps its infinite end.
        voice.pitch = pitch;
        voice.volume = volume;
        _backend->Update(voice.id, pitch, volume);
    }
}

} // namespace lr
