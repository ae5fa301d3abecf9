#include "scenes/SoundBank.h"

#include <array>
#include <cmath>

namespace lr {

namespace {

using Waveform = AudioClip::Waveform;

constexpr int kRest = 1000; // a silent eighth in the theme

float NoteFrequency(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// One note of the theme, shaped so that notes follow each other without clicks.
AudioClip Note(int semitonesFromA4, float seconds, float amplitude, Waveform waveform, int rate) {
    if (semitonesFromA4 == kRest)
        return AudioClip::Silence("rest", seconds, rate);
    return AudioClip::Tone("note", NoteFrequency(semitonesFromA4), seconds, amplitude, waveform, rate)
        .WithEnvelope(0.01f, 0.06f, 0.7f, 0.04f);
}

} // namespace

AudioClipPtr SoundBank::Damage() {
    static const AudioClipPtr clip = AudioClip::Chirp("damage", 320.0f, 70.0f, 0.3f, 0.5f, Waveform::Square)
                                         .MixedWith(AudioClip::Noise("crash", 0.22f, 0.4f, 11), 1.0f)
                                         .WithEnvelope(0.005f, 0.08f, 0.5f, 0.12f)
                                         .Renamed("damage")
                                         .Share();
    return clip;
}

AudioClipPtr SoundBank::Revive() {
    static const AudioClipPtr clip = AudioClip::Chirp("revive", 300.0f, 900.0f, 0.45f, 0.4f, Waveform::Sine)
                                         .MixedWith(AudioClip::Chirp("sparkle", 600.0f, 1800.0f, 0.45f, 0.15f), 1.0f)
                                         .WithEnvelope(0.02f, 0.1f, 0.8f, 0.15f)
                                         .Renamed("revive")
                                         .Share();
    return clip;
}

AudioClipPtr SoundBank::Heal() {
    static const AudioClipPtr clip =
        AudioClip::Tone("heal", NoteFrequency(7), 0.1f, 0.4f, Waveform::Triangle)
            .WithEnvelope(0.005f, 0.03f, 0.8f, 0.03f)
            .Then(AudioClip::Tone("heal", NoteFrequency(12), 0.16f, 0.4f, Waveform::Triangle)
                      .WithEnvelope(0.005f, 0.05f, 0.7f, 0.08f))
            .Renamed("heal")
            .Share();
    return clip;
}

AudioClipPtr SoundBank::ShieldDamage() {
    static const AudioClipPtr clip = AudioClip::Chirp("shieldDamage", 1400.0f, 500.0f, 0.18f, 0.35f, Waveform::Square)
                                         .MixedWith(AudioClip::Noise("spark", 0.06f, 0.2f, 5), 1.0f)
                                         .WithEnvelope(0.002f, 0.04f, 0.5f, 0.08f)
                                         .Renamed("shieldDamage")
                                         .Share();
    return clip;
}

AudioClipPtr SoundBank::MainTheme() {
    static const AudioClipPtr clip = [] {
        constexpr int kRate = 22050;
        constexpr float kEighth = 0.25f; // 120 beats a minute
        // Two bars of a driving A minor riff, as semitones from A4, one per eighth note.
        constexpr std::array<int, 32> melody{
            0, 3, 7, 12, 10, 7, 5, 7, 3, 5, 7, 10, 7, 5, 3, 2, 0, 3, 7, 12, 15, 12, 10, 12, 8, 7, 5, 3, 5, 3, 2, kRest,
        };
        // One bass note a beat, two octaves down.
        constexpr std::array<int, 16> bass{
            -24, -24, -24, -24, -28, -28, -28, -28, -21, -21, -21, -21, -26, -26, -26, -26,
        };
        AudioClip lead = AudioClip::Silence("theme", 0.0f, kRate);
        for (int note : melody)
            lead = lead.Then(Note(note, kEighth, 0.22f, Waveform::Triangle, kRate));
        AudioClip low = AudioClip::Silence("bass", 0.0f, kRate);
        for (int note : bass)
            low = low.Then(Note(note, 2.0f * kEighth, 0.18f, Waveform::Saw, kRate));
        AudioClip beat = AudioClip::Silence("beat", 0.0f, kRate);
        for (int i = 0; i < 16; ++i) {
            AudioClip hit = AudioClip::Noise("hat", 0.04f, i % 2 == 0 ? 0.12f : 0.06f, uint32_t(31 + i), kRate)
                                .WithEnvelope(0.001f, 0.03f, 0.0f, 0.009f);
            beat = beat.Then(hit).Then(AudioClip::Silence("gap", 2.0f * kEighth - 0.04f, kRate));
        }
        return lead.MixedWith(low).MixedWith(beat).Renamed("mainTheme").Share();
    }();
    return clip;
}

} // namespace lr
