#pragma once

#include "platform/media/AudioBackend.h"

#include <deque>
#include <string>
#include <string_view>

namespace lr {

// Plays nothing and records what would have been heard, for headless runs and for tests to read. Keeps the
// most recent `capacity` plays so that a long run does not grow without end.
class NullAudioBackend : public AudioBackend {
public:
    struct Played {
        VoiceId voice = 0;
        std::string clip; // the clip's name
        float pitch = 1.0f;
        float volume = 1.0f;
        float masterVolume = 1.0f;
        bool loop = false;
    };
    struct Change {
        VoiceId voice = 0;
        float pitch = 1.0f;
        float volume = 1.0f;
    };

    explicit NullAudioBackend(size_t capacity = 4096) : _capacity(capacity) {}

    void Play(VoiceId voice, const AudioClipPtr& clip, float pitch, float volume, float masterVolume,
              bool loop) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, float pitch, float volume) override;
    void SetMasterVolume(float masterVolume) override { _masterVolume = masterVolume; }

    const std::deque<Played>& plays() const { return _plays; }
    // Plays of the clip named `clip` still held.
    int Count(std::string_view clip) const;
    const std::deque<VoiceId>& stopped() const { return _stopped; }
    // Pitch and volume changes of playing voices.
    const std::deque<Change>& changes() const { return _changes; }
    float masterVolume() const { return _masterVolume; }
    // Every play since the start, including those no longer held.
    uint64_t totalPlays() const { return _totalPlays; }
    void Clear();

private:
    size_t _capacity;
    std::deque<Played> _plays;
    std::deque<VoiceId> _stopped;
    std::deque<Change> _changes;
    float _masterVolume = 1.0f;
    uint64_t _totalPlays = 0;
};

} // namespace lr
