/*
 * Builds mono sample buffers from waves, noise and silence, and reshapes them by envelope, joining
 * and mixing. The generators first turn rate, length and amplitude into usable values, then hand
 * their buffer to the constructor, which clamps it. An on-demand clip holds a recipe instead;
 * samples() runs it once and copies share the result. The shaping methods edit the plain copy that
 * Made() returns, so neither the source clip nor a shared recipe changes.
 */
#include "platform/media/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace lr {

namespace {

constexpr int kMaxSampleRate = 192000;
constexpr float kMaxSeconds = 600.0f; // longer requests are cut: a clip is held in memory whole

// A bad rate becomes the default, not the nearest limit: 200000 gives 44100. The result is never
// zero, so later code can divide by it.
int SaneRate(int sampleRate) {
    return sampleRate > 0 && sampleRate <= kMaxSampleRate ? sampleRate : AudioClip::kDefaultSampleRate;
}

size_t SampleCount(float seconds, int sampleRate) {
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        return 0;
    // Rounds to the nearest sample: 0.5 s at 44100 Hz gives 22050. The check above keeps NaN away
    // from lround, which has no defined result for it.
    return static_cast<size_t>(std::lround(std::min(seconds, kMaxSeconds) * static_cast<double>(sampleRate)));
}

float SaneAmplitude(float amplitude) {
    return std::isfinite(amplitude) ? std::clamp(amplitude, 0.0f, 1.0f) : 0.0f;
}

float Clamped(float sample) {
    return std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

// One cycle of the wave at phase 0..1.
float Wave(AudioClip::Waveform waveform, double phase) {
    switch (waveform) {
    case AudioClip::Waveform::Sine:
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case AudioClip::Waveform::Square:
        return phase < 0.5 ? 1.0f : -1.0f;
    case AudioClip::Waveform::Triangle:
        // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back, crossing 0 at 0.25 and 0.75.
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case AudioClip::Waveform::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

// Samples of a wave whose frequency at time t (0..1 of the clip) is frequencyAt(t).
template <class FrequencyAt>
std::vector<float> Oscillate(size_t count, int sampleRate, float amplitude, AudioClip::Waveform waveform,
                             FrequencyAt frequencyAt) {
    std::vector<float> samples(count);
    // Phase is summed step by step rather than computed from i, so a changing frequency bends the
    // wave without a jump. At 441 Hz and 44100 samples a second each step adds 0.01, giving 100
    // samples a cycle.
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        samples[i] = amplitude * Wave(waveform, phase);
        // Runs from 0 at the first sample to exactly 1 at the last; a single sample uses 0, which
        // avoids dividing by zero.
        double frequency = frequencyAt(count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0);
        phase += frequency / sampleRate;
        // Keeps the phase in the 0..1 range that Wave expects, even when a step is longer than a
        // whole cycle.
        phase -= std::floor(phase);
    }
    return samples;
}

// Returns 0 for an unusable frequency. Callers answer that with zero amplitude, so the clip keeps
// its requested length but is silent.
double SaneFrequency(float frequency) {
    return std::isfinite(frequency) && frequency > 0.0f ? static_cast<double>(frequency) : 0.0;
}

} // namespace

struct AudioClip::Pending {
    std::function<AudioClip()> make;
    std::once_flag once;
    std::vector<float> samples;
};

AudioClipPtr AudioClip::OnDemand(std::string name, int sampleRate, float seconds, std::function<AudioClip()> make) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->_sampleRate = SaneRate(sampleRate);
    clip->_pending = std::make_shared<Pending>();
    // Needs the corrected rate set above. This count is what lets length() answer without running
    // `make`.
    clip->_pendingCount = SampleCount(seconds, clip->_sampleRate);
    clip->_pending->make = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    if (!_pending)
        return _samples;
    Pending& pending = *_pending;
    // If `make` throws, the flag stays unset and the recipe is still there, so the next caller
    // tries again.
    std::call_once(pending.once, [&] {
        AudioClip made = pending.make ? pending.make() : AudioClip();
        pending.make = nullptr; // what it captured is not needed again
        pending.samples = made.ResampledTo(_sampleRate);
        // Holds the samples to the count already promised by sampleCount(). If 44100 were promised
        // and 39690 made, 4410 zeros follow.
        pending.samples.resize(_pendingCount, 0.0f);
    });
    return pending.samples;
}

// The copy leaves _pending unset; otherwise samples() would go on returning the shared samples and
// ignore any edit to _samples.
AudioClip AudioClip::Made() const {
    if (!_pending)
        return *this;
    AudioClip made;
    made._name = _name;
    made._sampleRate = _sampleRate;
    made._samples = samples();
    return made;
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(SaneRate(sampleRate)), _samples(std::move(samples)) {
    for (float& s : _samples)
        s = Clamped(s);
}

AudioClip AudioClip::Tone(std::string name, float frequency, float seconds, float amplitude, Waveform waveform,
                          int sampleRate) {
    sampleRate = SaneRate(sampleRate);
    double f = SaneFrequency(frequency);
    float a = f > 0.0 ? SaneAmplitude(amplitude) : 0.0f;
    return AudioClip(std::move(name), sampleRate,
                     Oscillate(SampleCount(seconds, sampleRate), sampleRate, a, waveform, [f](double) { return f; }));
}

AudioClip AudioClip::Chirp(std::string name, float startFrequency, float endFrequency, float seconds, float amplitude,
                           Waveform waveform, int sampleRate) {
    sampleRate = SaneRate(sampleRate);
    double f0 = SaneFrequency(startFrequency), f1 = SaneFrequency(endFrequency);
    float a = f0 > 0.0 && f1 > 0.0 ? SaneAmplitude(amplitude) : 0.0f;
    // Gliding from 200 to 800 Hz gives a ratio of 4, so halfway the tone is at 200 × 4^0.5 = 400
    // Hz. A muted clip uses 1, as f0 may be zero.
    double ratio = a > 0.0f ? f1 / f0 : 1.0;
    return AudioClip(std::move(name), sampleRate,
                     Oscillate(SampleCount(seconds, sampleRate), sampleRate, a, waveform,
                               [f0, ratio](double t) { return f0 * std::pow(ratio, t); }));
}

AudioClip AudioClip::Noise(std::string name, float seconds, float amplitude, uint32_t seed, int sampleRate) {
    sampleRate = SaneRate(sampleRate);
    std::vector<float> samples(SampleCount(seconds, sampleRate));
    float a = SaneAmplitude(amplitude);
    uint32_t state = seed ? seed : 1u; // xorshift32 has no zero state
    for (float& s : samples) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits, which a float holds exactly, are divided by 2^23 to give 0 to just
        // under 2; subtracting 1 centres them on zero.
        s = a * (static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f);
    }
    return AudioClip(std::move(name), sampleRate, std::move(samples));
}

AudioClip AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    sampleRate = SaneRate(sampleRate);
    return AudioClip(std::move(name), sampleRate, std::vector<float>(SampleCount(seconds, sampleRate), 0.0f));
}

AudioClip AudioClip::WithEnvelope(float attack, float decay, float sustain, float release) const {
    auto seconds = [](float s) { return std::isfinite(s) && s > 0.0f ? static_cast<double>(s) : 0.0; };
    double a = seconds(attack), d = seconds(decay), r = seconds(release);
    double level = std::isfinite(sustain) ? std::clamp(static_cast<double>(sustain), 0.0, 1.0) : 0.0;
    double total = length();
    if (a + d + r > total && a + d + r > 0.0) {
        // Stages of 0.1, 0.3 and 0.6 s in a 0.5 s clip are halved to 0.05, 0.15 and 0.3 s.
        double shrink = total / (a + d + r);
        a *= shrink;
        d *= shrink;
        r *= shrink;
    }
    AudioClip shaped = Made();
    for (size_t i = 0; i < shaped._samples.size(); ++i) {
        double t = static_cast<double>(i) / _sampleRate;
        double gain;
        // A stage of zero length never passes its test, so neither division below can be by zero.
        if (t < a) {
            gain = t / a;
        } else if (t < a + d) {
            gain = 1.0 - (1.0 - level) * (t - a) / d;
        } else {
            gain = level;
        }
        double untilEnd = total - t;
        // The fade multiplies the gain, so it starts from the sustain level. Halfway through the
        // release a level of 0.6 has dropped to 0.3.
        if (r > 0.0 && untilEnd < r)
            gain *= std::max(0.0, untilEnd / r);
        shaped._samples[i] = static_cast<float>(shaped._samples[i] * gain);
    }
    return shaped;
}

std::vector<float> AudioClip::ResampledTo(int sampleRate) const {
    const std::vector<float>& samples = this->samples();
    if (sampleRate == _sampleRate || samples.empty())
        return samples;
    size_t count = static_cast<size_t>(std::lround(length() * sampleRate));
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        // Takes the sample at or before each position, without blending: doubling the rate repeats
        // each sample, halving it skips every second one. The min below guards against reading
        // past the end when the count was rounded up.
        size_t source = static_cast<size_t>(static_cast<double>(i) * _sampleRate / sampleRate);
        out[i] = samples[std::min(source, samples.size() - 1)];
    }
    return out;
}

AudioClip AudioClip::Then(const AudioClip& next) const {
    AudioClip joined = Made();
    std::vector<float> tail = next.ResampledTo(_sampleRate);
    joined._samples.insert(joined._samples.end(), tail.begin(), tail.end());
    return joined;
}

AudioClip AudioClip::MixedWith(const AudioClip& other, float gain) const {
    AudioClip mixed = Made();
    std::vector<float> added = other.ResampledTo(_sampleRate);
    // A shorter `other` leaves the rest of this clip as it was; a longer one first extends it with
    // silence.
    if (added.size() > mixed._samples.size())
        mixed._samples.resize(added.size(), 0.0f);
    // The gain is not limited, so a negative one inverts `other`. Only the sum is clamped: 0.8 +
    // 0.5 becomes 1.
    float g = std::isfinite(gain) ? gain : 0.0f;
    for (size_t i = 0; i < added.size(); ++i)
        mixed._samples[i] = Clamped(mixed._samples[i] + g * added[i]);
    return mixed;
}

AudioClip AudioClip::Renamed(std::string name) const {
    // Copying does not run an on-demand recipe; both clips go on sharing it.
    AudioClip renamed = *this;
    renamed._name = std::move(name);
    return renamed;
}

} // namespace lr
