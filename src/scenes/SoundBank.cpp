#include "scenes/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace lr {

namespace {

using Waveform = AudioClip::Waveform;

// Nothing the game plays reaches far above 8 kHz, so half the usual rate serves and halves the cost of making them.
constexpr int kEffectRate = 22050;
constexpr int kThemeRate = 22050;

float NoteFrequency(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// A struck, bell-like note: the fundamental with two soft overtones, a sharp onset and a long fade. Notes made
// this way ring into each other without clicks.
AudioClip Bell(float frequency, float seconds, float amplitude, int rate = kEffectRate) {
    return AudioClip::Tone("bell", frequency, seconds, amplitude, Waveform::Sine, rate)
        .MixedWith(AudioClip::Tone("bell", 2.0f * frequency, seconds, amplitude, Waveform::Sine, rate), 0.3f)
        .MixedWith(AudioClip::Tone("bell", 3.0f * frequency, seconds * 0.5f, amplitude, Waveform::Sine, rate), 0.1f)
        .WithEnvelope(0.003f, 0.06f, 0.45f, seconds * 0.8f);
}

// `clip` starting `seconds` late.
AudioClip Delayed(const AudioClip& clip, float seconds) {
    return AudioClip::Silence(clip.name(), seconds, clip.sampleRate()).Then(clip);
}

// The clip through a one-pole low-pass filter: takes the hiss off noise.
AudioClip Smoothed(const AudioClip& clip, float cutoffHertz) {
    std::vector<float> samples = clip.samples();
    float k = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoffHertz / static_cast<float>(clip.sampleRate()));
    float state = 0.0f;
    for (float& s : samples) {
        state += k * (s - state);
        s = state;
    }
    return AudioClip(clip.name(), clip.sampleRate(), std::move(samples));
}

// Adds `clip` into a loop of samples from `seconds` on; what runs past the end comes round to the start, so the
// loop has no seam.
void MixIntoLoop(std::vector<float>& loop, const AudioClip& clip, double seconds, int rate, float gain = 1.0f) {
    if (loop.empty())
        return;
    size_t start = static_cast<size_t>(std::lround(seconds * rate));
    for (size_t i = 0; i < clip.sampleCount(); ++i)
        loop[(start + i) % loop.size()] += gain * clip.samples()[i];
}

// A heavy thump that drops in pitch, a gritty growl over it and a short crunch.
AudioClip MakeDamage() {
    AudioClip thump = AudioClip::Chirp("thump", 150.0f, 45.0f, 0.38f, 0.42f, Waveform::Sine, kEffectRate)
                          .WithEnvelope(0.002f, 0.06f, 0.6f, 0.3f);
    AudioClip growl =
        Smoothed(AudioClip::Chirp("growl", 260.0f, 80.0f, 0.28f, 0.35f, Waveform::Saw, kEffectRate), 1800.0f)
            .WithEnvelope(0.002f, 0.05f, 0.5f, 0.2f);
    AudioClip crunch = Smoothed(AudioClip::Noise("crunch", 0.16f, 0.45f, 11, kEffectRate), 2500.0f)
                           .WithEnvelope(0.001f, 0.03f, 0.3f, 0.12f);
    return thump.MixedWith(growl).MixedWith(crunch).Renamed("damage");
}

// A rising sweep that opens into a C major arpeggio over two octaves, ringing on as a chord.
AudioClip MakeRevive() {
    AudioClip sound = AudioClip::Chirp("sweep", 260.0f, 1040.0f, 0.3f, 0.16f, Waveform::Sine, kEffectRate)
                          .WithEnvelope(0.05f, 0.1f, 0.8f, 0.1f);
    constexpr std::array<int, 5> arpeggio{3, 7, 10, 15, 19}; // C5 E5 G5 C6 E6
    for (size_t i = 0; i < arpeggio.size(); ++i) {
        float at = 0.12f + 0.07f * static_cast<float>(i);
        sound = sound.MixedWith(Delayed(Bell(NoteFrequency(arpeggio[i]), 0.6f, 0.22f), at));
    }
    return sound.Renamed("revive");
}

// A warm, quick D major triad that chimes upward.
AudioClip MakeHeal() {
    AudioClip sound = Bell(NoteFrequency(5), 0.45f, 0.3f);                          // D5
    sound = sound.MixedWith(Delayed(Bell(NoteFrequency(9), 0.4f, 0.27f), 0.06f));   // F#5
    sound = sound.MixedWith(Delayed(Bell(NoteFrequency(12), 0.36f, 0.27f), 0.12f)); // A5
    return sound.Renamed("heal");
}

// A metallic clang: a struck bar's uneven overtones, a glancing downward ring and a short spark of noise.
AudioClip MakeShieldDamage() {
    constexpr float kBase = 820.0f;
    constexpr std::array<float, 4> ratios{1.0f, 2.76f, 5.40f, 8.93f};
    constexpr std::array<float, 4> gains{0.3f, 0.16f, 0.08f, 0.04f};
    AudioClip clang = AudioClip::Silence("clang", 0.32f, kEffectRate);
    for (size_t i = 0; i < ratios.size(); ++i) {
        float seconds = 0.32f / (1.0f + 0.6f * static_cast<float>(i)); // higher overtones die sooner
        clang =
            clang.MixedWith(AudioClip::Tone("clang", kBase * ratios[i], seconds, gains[i], Waveform::Sine, kEffectRate)
                                .WithEnvelope(0.001f, 0.03f, 0.4f, seconds * 0.85f));
    }
    AudioClip glance = AudioClip::Chirp("glance", 1300.0f, 650.0f, 0.14f, 0.1f, Waveform::Triangle, kEffectRate)
                           .WithEnvelope(0.002f, 0.03f, 0.5f, 0.1f);
    AudioClip spark = Smoothed(AudioClip::Noise("spark", 0.02f, 0.5f, 5, kEffectRate), 6000.0f)
                          .WithEnvelope(0.0005f, 0.005f, 0.3f, 0.012f);
    return clang.MixedWith(glance).MixedWith(spark).Renamed("shieldDamage");
}

// The bright two-note blip of a coin: B5, then E6 ringing a little longer.
AudioClip MakeCoin() {
    auto note = [](int semitones, float seconds) {
        float f = NoteFrequency(semitones);
        return AudioClip::Tone("coin", f, seconds, 0.28f, Waveform::Triangle, kEffectRate)
            .MixedWith(AudioClip::Tone("coin", 2.0f * f, seconds, 0.08f, Waveform::Sine, kEffectRate))
            .WithEnvelope(0.002f, 0.04f, 0.6f, seconds * 0.6f);
    };
    return note(14, 0.3f).MixedWith(Delayed(note(19, 0.3f), 0.075f)).Renamed("coin");
}

AudioClip MakeMainTheme() {
    constexpr double kEighth = 0.25; // 120 beats a minute
    constexpr double kBar = 8 * kEighth;
    constexpr int kBars = 4;
    std::vector<float> loop(static_cast<size_t>(std::lround(kBars * kBar * kThemeRate)), 0.0f);

    // Am, F, C, G: root and the chord's notes, as semitones from A4.
    struct Chord {
        int root;
        std::array<int, 3> notes;
    };
    constexpr std::array<Chord, kBars> chords{{
        {-24, {0, 3, 7}},  // A minor
        {-28, {-4, 0, 3}}, // F major
        {-21, {3, 7, 10}}, // C major
        {-26, {-2, 2, 5}}, // G major
    }};

    // The melody: a semitone (from A4) and a length in eighths; each bar adds up to eight.
    struct Note {
        int semitones;
        int eighths;
    };
    constexpr std::array<Note, 26> melody{{
        {7, 1},  {12, 1}, {15, 2}, {14, 1}, {12, 1}, {7, 2},          // E A C . B A E .
        {8, 1},  {12, 1}, {15, 2}, {12, 1}, {10, 1}, {8, 1},  {7, 1}, // F A C . A G F E
        {7, 1},  {10, 1}, {15, 2}, {17, 1}, {15, 1}, {10, 2},         // E G C . D C G .
        {17, 2}, {14, 1}, {12, 1}, {10, 2}, {14, 2},                  // D . B A G . B .
    }};
    double at = 0.0;
    for (const Note& note : melody) {
        double seconds = note.eighths * kEighth;
        float f = NoteFrequency(note.semitones);
        AudioClip lead =
            AudioClip::Tone("lead", f, static_cast<float>(seconds * 0.95), 0.14f, Waveform::Triangle, kThemeRate)
                .WithEnvelope(0.01f, 0.12f, 0.55f, 0.08f);
        MixIntoLoop(loop, lead, at, kThemeRate);
        // A quiet echo a dotted eighth later widens the lead.
        MixIntoLoop(loop, lead, at + 1.5 * kEighth, kThemeRate, 0.3f);
        at += seconds;
    }

    // The instruments, each note made once: a synthesised clip is costly and the bass and drums repeat.
    const AudioClip kick = AudioClip::Chirp("kick", 130.0f, 42.0f, 0.2f, 0.4f, Waveform::Sine, kThemeRate)
                               .WithEnvelope(0.002f, 0.04f, 0.6f, 0.15f);
    const AudioClip snare = Smoothed(AudioClip::Noise("snare", 0.14f, 0.22f, 17, kThemeRate), 4000.0f)
                                .MixedWith(AudioClip::Tone("snare", 190.0f, 0.06f, 0.08f, Waveform::Sine, kThemeRate))
                                .WithEnvelope(0.001f, 0.03f, 0.35f, 0.1f);
    const AudioClip hat =
        AudioClip::Noise("hat", 0.035f, 0.05f, 31, kThemeRate).WithEnvelope(0.001f, 0.01f, 0.3f, 0.02f);
    auto bassNote = [](int semitones) {
        float f = NoteFrequency(semitones);
        auto seconds = static_cast<float>(kEighth * 0.9);
        return AudioClip::Tone("bass", f, seconds, 0.17f, Waveform::Sine, kThemeRate)
            .MixedWith(AudioClip::Tone("bass", 2.0f * f, seconds, 0.09f, Waveform::Triangle, kThemeRate))
            .WithEnvelope(0.004f, 0.1f, 0.5f, 0.05f);
    };

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chords[bar];
        double barStart = bar * kBar;
        // A soft pad holding the chord an octave down, fading into the next.
        for (int n : chord.notes) {
            AudioClip pad = AudioClip::Tone("pad", NoteFrequency(n - 12), static_cast<float>(kBar + 0.3), 0.05f,
                                            Waveform::Triangle, kThemeRate)
                                .WithEnvelope(0.3f, 0.3f, 0.8f, 0.4f);
            MixIntoLoop(loop, pad, barStart, kThemeRate);
        }
        // Bass on every eighth, jumping an octave on two off-beats of the second half.
        const AudioClip low = bassNote(chord.root), high = bassNote(chord.root + 12);
        for (int e = 0; e < 8; ++e)
            MixIntoLoop(loop, e == 5 || e == 7 ? high : low, barStart + e * kEighth, kThemeRate);
        // Drums: kick on beats one and three, a soft snare on two and four, a closed hat on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            double beatStart = barStart + 2 * beat * kEighth;
            MixIntoLoop(loop, beat % 2 == 0 ? kick : snare, beatStart, kThemeRate);
            MixIntoLoop(loop, hat, beatStart + kEighth, kThemeRate);
        }
    }
    return AudioClip("mainTheme", kThemeRate, std::move(loop));
}

// A deep blast that sinks for most of a second, a rumbling roar of low noise, and a rattle of falling debris
// a moment later.
AudioClip MakeEnemyDeath() {
    AudioClip boom = AudioClip::Chirp("boom", 110.0f, 28.0f, 0.9f, 0.5f, Waveform::Sine, kEffectRate)
                         .WithEnvelope(0.003f, 0.12f, 0.55f, 0.7f);
    AudioClip roar = Smoothed(Smoothed(AudioClip::Noise("roar", 1.1f, 0.6f, 23, kEffectRate), 700.0f), 700.0f)
                         .WithEnvelope(0.004f, 0.15f, 0.5f, 0.85f);
    AudioClip crack = Smoothed(AudioClip::Noise("crack", 0.08f, 0.45f, 29, kEffectRate), 5000.0f)
                          .WithEnvelope(0.0005f, 0.02f, 0.3f, 0.05f);
    AudioClip debris = AudioClip::Silence("debris", 0.0f, kEffectRate);
    for (int i = 0; i < 6; ++i) {
        float at = 0.25f + 0.09f * static_cast<float>(i) + 0.02f * static_cast<float>(i % 3);
        AudioClip bit = AudioClip::Tone("debris", 900.0f + 230.0f * static_cast<float>(i % 4), 0.07f,
                                        0.07f / (1.0f + 0.3f * static_cast<float>(i)), Waveform::Triangle, kEffectRate)
                            .WithEnvelope(0.001f, 0.02f, 0.3f, 0.04f);
        debris = debris.MixedWith(Delayed(bit, at));
    }
    return boom.MixedWith(roar).MixedWith(crack).MixedWith(debris).Renamed("enemyDeath");
}

// A short, punchy pop: a falling thud under a burst of noise that dies away quickly.
AudioClip MakeBombBlast() {
    AudioClip thud = AudioClip::Chirp("thud", 190.0f, 48.0f, 0.4f, 0.45f, Waveform::Sine, kEffectRate)
                         .WithEnvelope(0.002f, 0.05f, 0.5f, 0.3f);
    AudioClip burst = Smoothed(AudioClip::Noise("burst", 0.38f, 0.55f, 37, kEffectRate), 1800.0f)
                          .WithEnvelope(0.001f, 0.05f, 0.4f, 0.3f);
    return thud.MixedWith(burst).Renamed("bombBlast");
}

enum Index { kMainTheme, kDamage, kRevive, kHeal, kShieldDamage, kCoin, kEnemyDeath, kBombBlast, kCount };

// Lengths are stated here so that a clip can be timed before it is made; the sound bank's test holds each
// recipe to its length. The theme comes first: it plays from the first frame.
constexpr std::array<SoundBank::Recipe, kCount> kRecipes{{
    {"mainTheme", kThemeRate, 8.0f, MakeMainTheme},
    {"damage", kEffectRate, 0.38f, MakeDamage},
    {"revive", kEffectRate, 1.0f, MakeRevive},
    {"heal", kEffectRate, 0.48f, MakeHeal},
    {"shieldDamage", kEffectRate, 0.32f, MakeShieldDamage},
    {"coin", kEffectRate, 0.375f, MakeCoin},
    {"enemyDeath", kEffectRate, 1.1f, MakeEnemyDeath},
    {"bombBlast", kEffectRate, 0.4f, MakeBombBlast},
}};

// Every sound, made once on first use of the bank and shared by every scene that plays it.
const std::array<AudioClipPtr, kCount>& Clips() {
    static const std::array<AudioClipPtr, kCount> clips = [] {
        std::array<AudioClipPtr, kCount> made;
        for (size_t i = 0; i < kRecipes.size(); ++i) {
            const SoundBank::Recipe& recipe = kRecipes[i];
            made[i] = AudioClip::OnDemand(std::string(recipe.name), recipe.sampleRate, recipe.seconds, recipe.make);
        }
        return made;
    }();
    return clips;
}

} // namespace

std::span<const SoundBank::Recipe> SoundBank::Recipes() {
    return kRecipes;
}

void SoundBank::PrepareAll() {
    for (const AudioClipPtr& clip : Clips())
        clip->Prepare();
}

AudioClipPtr SoundBank::Damage() {
    return Clips()[kDamage];
}

AudioClipPtr SoundBank::Revive() {
    return Clips()[kRevive];
}

AudioClipPtr SoundBank::Heal() {
    return Clips()[kHeal];
}

AudioClipPtr SoundBank::ShieldDamage() {
    return Clips()[kShieldDamage];
}

AudioClipPtr SoundBank::Coin() {
    return Clips()[kCoin];
}

AudioClipPtr SoundBank::EnemyDeath() {
    return Clips()[kEnemyDeath];
}

AudioClipPtr SoundBank::BombBlast() {
    return Clips()[kBombBlast];
}

AudioClipPtr SoundBank::MainTheme() {
    return Clips()[kMainTheme];
}

} // namespace lr
