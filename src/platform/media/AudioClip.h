#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lr {

class AudioClip;
// Clips are shared and never change once made; components hold them by this handle.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A mono sound: float samples in [-1, 1] at a sample rate. The game's sounds are made in code from the synthesis
// helpers below, so no sound files are needed. Out-of-range input never fails: a length, frequency or rate that is
// not positive (or not a number) gives an empty or silent clip, and samples are clamped to [-1, 1].
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    enum class Waveform { Sine, Square, Triangle, Saw };

    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    // A clip whose length is known at once but whose samples are made by `make` only when something first needs
    // them (or ahead of time by Prepare, on any thread). The game can start, time and stop it before a sample
    // exists, so a run with no sound device never makes them. The made clip is fitted to `seconds` (cut, or
    // filled with silence) and to `sampleRate`.
    static AudioClipPtr OnDemand(std::string name, int sampleRate, float seconds, std::function<AudioClip()> make);

    const std::string& name() const { return _name; }
    int sampleRate() const { return _sampleRate; }
    // Makes an on-demand clip's samples first (waiting while another thread makes them).
    const std::vector<float>& samples() const;
    size_t sampleCount() const { return _pending ? _pendingCount : _samples.size(); }
    bool empty() const { return sampleCount() == 0; }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(sampleCount()) / _sampleRate; }
    // Makes an on-demand clip's samples now; nothing for other clips. Safe from any thread.
    void Prepare() const { samples(); }

    // A steady tone of `frequency` hertz.
    static AudioClip Tone(std::string name, float frequency, float seconds, float amplitude = 0.5f,
                          Waveform waveform = Waveform::Sine, int sampleRate = kDefaultSampleRate);
    // A tone gliding from one frequency to another (exponentially, so it sounds even).
    static AudioClip Chirp(std::string name, float startFrequency, float endFrequency, float seconds,
                           float amplitude = 0.5f, Waveform waveform = Waveform::Sine,
                           int sampleRate = kDefaultSampleRate);
    // White noise from its own generator: the same seed gives the same clip, and the game's random sequence is
    // left alone.
    static AudioClip Noise(std::string name, float seconds, float amplitude = 0.5f, uint32_t seed = 1,
                           int sampleRate = kDefaultSampleRate);
    // Silence, for gaps between notes.
    static AudioClip Silence(std::string name, float seconds, int sampleRate = kDefaultSampleRate);

    // The clip shaped by an attack-decay-sustain-release envelope: rise to full over `attack` seconds, fall to
    // `sustain` (0..1) over `decay`, hold, and fade to 0 over the last `release` seconds. Stages that do not fit
    // in the clip are shortened in proportion.
    AudioClip WithEnvelope(float attack, float decay, float sustain, float release) const;
    // This clip followed by `next` (resampled to this clip's rate if it differs).
    AudioClip Then(const AudioClip& next) const;
    // This clip with `other` × `gain` added from the start; as long as the longer of the two.
    AudioClip MixedWith(const AudioClip& other, float gain = 1.0f) const;
    AudioClip Renamed(std::string name) const;

    // The clip as a shared handle, ready for a component field.
    AudioClipPtr Share() const { return std::make_shared<const AudioClip>(*this); }

private:
    // The recipe of an on-demand clip and, once made, its samples. Shared by copies of the clip.
    struct Pending;

    std::vector<float> ResampledTo(int sampleRate) const;
    // This clip with its samples in hand (an on-demand clip's made first).
    AudioClip Made() const;

    std::string _name;
    int _sampleRate = kDefaultSampleRate;
    std::vector<float> _samples;
    std::shared_ptr<Pending> _pending;
    size_t _pendingCount = 0; // the samples an on-demand clip will have
};

} // namespace lr
