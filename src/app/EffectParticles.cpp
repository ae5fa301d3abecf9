/*
 * Turns one effect's moment (its kind, age, seed, size, colour and axes) into particles appended
 * to a caller's list. Nothing is remembered between calls: each builder works out where its
 * particles are from the age alone, and takes their variety from a hash of the seed, so the same
 * moment gives the same particles again. Emit checks the numbers and picks the builder by kind.
 * Some builders loop for as long as they are called, wrapping the age into a 0 to 1 phase, while
 * others run once over a duration and then add nothing or fade to nothing.
 */
#include "app/EffectParticles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lr {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A repeatable number in [0, 1) for particle `i`, property `k`.
float Noise(uint32_t seed, uint32_t i, uint32_t k) {
    uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u ^ (k + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216,
    // so rounding never makes it 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// The same number spread over [-1, 1).
float Signed(uint32_t seed, uint32_t i, uint32_t k) {
    return Noise(seed, i, k) * 2.0f - 1.0f;
}

// Floor rather than truncation, so a negative age still wraps upwards: -0.25 gives 0.75.
float Fract(float v) {
    return v - std::floor(v);
}

// Scales the colour's own alpha instead of replacing it. The clamp lets callers pass a fade that
// runs outside 0 to 1.
glm::vec4 Faded(glm::vec4 color, float alpha) {
    return {glm::vec3(color), color.a * std::clamp(alpha, 0.0f, 1.0f)};
}

void Dust(const EffectMoment& m, std::vector<Particle>& out) {
    // Few puffs, each thick: a software renderer pays for every pixel of every puff.
    constexpr int kCount = 6;
    constexpr float kLife = 0.55f;
    for (uint32_t i = 0; i < kCount; ++i) {
        // Puffs are a sixth of a life apart, so one is always young while another dies, and the
        // trail has no pulse.
        float t = Fract(m.age / kLife + static_cast<float>(i) / kCount);
        glm::vec3 velocity = -m.forward * (5.0f + 4.0f * Noise(m.seed, i, 0)) + m.right * Signed(m.seed, i, 1) * 1.6f +
                             m.up * (0.6f + Noise(m.seed, i, 2));
        glm::vec3 start = m.origin + m.right * Signed(m.seed, i, 3) * m.size * 0.2f;
        glm::vec3 at = start + velocity * m.size * 0.35f * t * kLife;
        float width = m.size * (0.25f + 0.65f * t);
        // The squared fade thins a puff quickly as it widens: halfway through its life its alpha
        // is 0.25 * 0.7 = 0.175 of the colour's.
        out.push_back({at, at, width, Faded(m.color, (1.0f - t) * (1.0f - t) * 0.7f), Particle::Look::Glow, false});
    }
}

void Lightning(const EffectMoment& m, std::vector<Particle>& out) {
    // New bolts fifteen times a second.
    uint32_t flash = static_cast<uint32_t>(std::max(0.0f, m.age) * 15.0f);
    // A new seed for each flash redraws every bolt, and between flashes the shape holds still.
    uint32_t seed = m.seed ^ (flash * 0x632BE5ABu);
    out.push_back({m.origin, m.origin, m.size * 1.1f, Faded(m.color, 0.35f), Particle::Look::Glow, true});
    for (uint32_t bolt = 0; bolt < 3; ++bolt) {
        // Each bolt gets a random angle within its own third of the circle, so the three cannot
        // all bunch on one side.
        float angle = 2.0f * kPi * (static_cast<float>(bolt) + Noise(seed, bolt, 0)) / 3.0f;
        glm::vec3 out3 = m.right * std::cos(angle) + m.up * std::sin(angle) * 0.8f - m.forward * 0.6f;
        glm::vec3 from = m.origin;
        constexpr int kSegments = 5;
        for (uint32_t s = 1; s <= kSegments; ++s) {
            float f = static_cast<float>(s) / kSegments;
            // `bolt * 16 + s` gives each segment its own noise index. The stride of 16 must stay
            // above kSegments or bolts would share kinks.
            glm::vec3 jitter = (m.right * Signed(seed, bolt * 16 + s, 1) + m.up * Signed(seed, bolt * 16 + s, 2) +
                                m.forward * Signed(seed, bolt * 16 + s, 3)) *
                               m.size * 0.12f;
            // The last point gets no jitter, so a bolt ends exactly at its reach, 0.55 of the size
            // along its direction.
            glm::vec3 to = m.origin + out3 * m.size * 0.55f * f + (s < kSegments ? jitter : glm::vec3(0.0f));
            glm::vec4 color = glm::mix(glm::vec4(1.0f), m.color, f);
            out.push_back(
                {from, to, m.size * 0.045f * (1.2f - f * 0.6f), Faded(color, 1.0f), Particle::Look::Glow, true});
            // The next segment starts where this one ended, which keeps the bolt unbroken.
            from = to;
        }
    }
}

void SpeedLines(const EffectMoment& m, std::vector<Particle>& out) {
    // Thin streaks rushing back past the rider on both sides and above, out of the way of the road ahead: each
    // comes in far ahead, races back past the rider and fades. `size` is how far ahead they start.
    constexpr int kCount = 30;
    constexpr float kLife = 0.45f; // seconds from ahead to behind
    for (uint32_t i = 0; i < kCount; ++i) {
        const float t = Fract(m.age / kLife + Noise(m.seed, i, 0));
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Lanes are in world units, not scaled by `size`: 2.5 to 10.5 to the side. Multiplying two
        // noises for the height leaves more streaks low than high.
        const glm::vec3 lane = m.right * side * (2.5f + 8.0f * Noise(m.seed, i, 1)) +
                               m.up * (0.3f + 7.0f * Noise(m.seed, i, 2) * Noise(m.seed, i, 3));
        // With a size of 60, a streak's front runs from 50 ahead to 10 behind.
        const float ahead = m.size * (1.0f - t) - 10.0f;
        const float length = 3.0f + 4.0f * Noise(m.seed, i, 4);
        const glm::vec3 front = m.origin + lane + m.forward * ahead;
        // The sine is zero at both ends of the phase, which hides the jump from behind back to
        // ahead.
        const float alpha = std::sin(kPi * t) * (0.45f + 0.4f * Noise(m.seed, i, 5));
        out.push_back({front - m.forward * length, front, 0.11f, Faded(m.color, alpha), Particle::Look::Glow, true});
    }
}

void Explosion(const EffectMoment& m, std::vector<Particle>& out) {
    // Without a duration, the explosion lasts 1.5 seconds.
    float span = m.duration > 0.0f ? m.duration : 1.5f;
    float t = std::clamp(m.age / span, 0.0f, 1.0f);
    if (t >= 1.0f)
        return;
    // The flash.
    if (t < 0.2f) {
        float f = 1.0f - t / 0.2f;
        out.push_back({m.origin, m.origin, m.size * (0.8f + t * 3.0f), Faded(glm::vec4(1.0f, 0.95f, 0.8f, 1.0f), f),
                       Particle::Look::Glow, true});
    }
    // Fire turning to smoke, rising.
    constexpr int kPuffs = 14;
    for (uint32_t i = 0; i < kPuffs; ++i) {
        // The upward part is at least 0.3, so the vector is never zero and can be normalized.
        // Puffs spread over the upper half only.
        glm::vec3 dir =
            glm::normalize(glm::vec3(Signed(m.seed, i, 0), 0.3f + Noise(m.seed, i, 1), Signed(m.seed, i, 2)));
        // Eases out: halfway through, puffs have covered 0.875 of their way.
        float reach = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        glm::vec3 at = m.origin + dir * m.size * 0.45f * reach + glm::vec3(0.0f, m.size * 0.25f * t, 0.0f);
        float width = m.size * (0.25f + 0.45f * t) * (0.7f + 0.6f * Noise(m.seed, i, 3));
        glm::vec4 fire = glm::mix(glm::vec4(1.0f, 0.9f, 0.4f, 1.0f), m.color, std::min(t * 3.0f, 1.0f));
        glm::vec4 smoke(0.25f, 0.23f, 0.22f, 1.0f);
        if (t < 0.35f)
            out.push_back({at, at, width, Faded(fire, 1.0f - t / 0.35f), Particle::Look::Glow, true});
        // Smoke fades in over the first quarter, under way before the fire is gone at 0.35, then
        // thins out to nothing.
        out.push_back({at, at, width * 1.15f, Faded(smoke, std::min(t * 4.0f, 1.0f) * (1.0f - t) * 0.75f),
                       Particle::Look::Glow, false});
    }
    // Sparks flying out and falling.
    constexpr int kSparks = 18;
    for (uint32_t i = 0; i < kSparks; ++i) {
        // Properties 4 to 6 keep the sparks independent of the puffs, which use 0 to 3 with the
        // same indices.
        glm::vec3 v =
            glm::vec3(Signed(m.seed, i, 4), 0.4f + Noise(m.seed, i, 5) * 1.2f, Signed(m.seed, i, 6)) * m.size * 2.2f;
        float s = t * span;
        // Half of 9.8 times the time squared: a fall under gravity in real seconds, whatever the
        // size.
        auto at = [&](float time) { return m.origin + v * time + glm::vec3(0.0f, -4.9f * time * time, 0.0f); };
        // Each spark is a streak covering its last 0.05 seconds of flight. The clamp stops the
        // tail from reaching back before the burst.
        out.push_back({at(std::max(0.0f, s - 0.05f)), at(s), m.size * 0.03f,
                       Faded(glm::vec4(1.0f, 0.75f, 0.3f, 1.0f), 1.0f - t), Particle::Look::Glow, true});
    }
}

void Revive(const EffectMoment& m, std::vector<Particle>& out) {
    float span = m.duration > 0.0f ? m.duration : 2.0f;
    float t = std::clamp(m.age / span, 0.0f, 1.0f);
    if (t >= 1.0f)
        return;
    out.push_back({m.origin, m.origin, m.size * (0.4f + t * 1.2f), Faded(m.color, (1.0f - t) * 0.8f),
                   Particle::Look::Ring, true});
    constexpr int kSparkles = 20;
    for (uint32_t i = 0; i < kSparkles; ++i) {
        float phase = Fract(t * 1.5f + Noise(m.seed, i, 0));
        float angle = 2.0f * kPi * static_cast<float>(i) / kSparkles + t * 4.0f;
        // The circle narrows as a sparkle rises, from 0.35 to 0.21 of the size.
        float radius = m.size * 0.35f * (1.0f - phase * 0.4f);
        glm::vec3 at = m.origin + m.right * std::cos(angle) * radius + m.forward * std::sin(angle) * radius +
                       glm::vec3(0.0f, (phase - 0.5f) * m.size * 0.8f, 0.0f);
        // The sine hides the wrap from top back to bottom.
        out.push_back({at, at, m.size * 0.08f, Faded(m.color, std::sin(phase * kPi) * (1.0f - t * 0.5f)),
                       Particle::Look::Glow, true});
    }
}

void Confetti(const EffectMoment& m, std::vector<Particle>& out) {
    static const glm::vec4 kColors[] = {{1.0f, 0.25f, 0.3f, 1.0f},
                                        {0.2f, 0.8f, 0.35f, 1.0f},
                                        {0.25f, 0.55f, 1.0f, 1.0f},
                                        {1.0f, 0.85f, 0.2f, 1.0f},
                                        {0.85f, 0.35f, 0.95f, 1.0f}};
    constexpr int kPieces = 40;
    constexpr float kFall = 1.6f; // seconds from the top of the burst to the ground
    for (uint32_t i = 0; i < kPieces; ++i) {
        // Wraps for as long as it is called; the duration is not looked at.
        float t = Fract(m.age / kFall + Noise(m.seed, i, 0));
        glm::vec3 at = m.origin + m.right * Signed(m.seed, i, 1) * m.size * 0.6f +
                       m.forward * Signed(m.seed, i, 2) * m.size * 0.6f +
                       glm::vec3(std::sin(t * 9.0f + static_cast<float>(i)) * 0.2f, m.size * (0.5f - t * 0.8f), 0.0f);
        glm::vec4 color = i % 3 == 0 ? m.color : kColors[i % 5];
        // Opaque until three quarters of the fall, then fading out, so a piece is invisible when
        // it returns to the top.
        out.push_back(
            {at, at, m.size * 0.022f, Faded(color, std::min(1.0f, (1.0f - t) * 4.0f)), Particle::Look::Square, false});
    }
}

void Sparks(const EffectMoment& m, std::vector<Particle>& out) {
    constexpr int kCount = 12;
    constexpr float kLife = 0.6f;
    for (uint32_t i = 0; i < kCount; ++i) {
        // With a duration the sparks burst together once, ending at zero alpha. Without one they
        // repeat, staggered evenly.
        float t = m.duration > 0.0f ? std::clamp(m.age / m.duration, 0.0f, 1.0f)
                                    : Fract(m.age / kLife + static_cast<float>(i) / kCount);
        // The small upward nudge keeps an all-zero draw from being normalized into NaN.
        glm::vec3 dir = glm::normalize(glm::vec3(Signed(m.seed, i, 0), Signed(m.seed, i, 1), Signed(m.seed, i, 2)) +
                                       glm::vec3(0.0f, 0.01f, 0.0f));
        glm::vec3 at = m.origin + dir * m.size * 0.5f * t;
        out.push_back(
            {at, at, m.size * 0.15f * (1.0f - t * 0.5f), Faded(m.color, 1.0f - t), Particle::Look::Glow, true});
    }
}

void Glint(const EffectMoment& m, std::vector<Particle>& out) {
    // A four-pointed twinkle that flashes now and then. Glints that start together (the coins of one chunk) are
    // set apart by where they are, so they do not flash as one.
    constexpr float kPeriod = 1.7f; // seconds between flashes
    constexpr float kFlash = 0.3f;  // share of the period a flash lasts
    // Hashes the position in steps of a seventh of a unit in x and a third in z, so an origin that
    // moves across steps changes its phase.
    const uint32_t place = static_cast<uint32_t>(std::lround(m.origin.x * 7.0f)) * 0x27D4EB2Du ^
                           static_cast<uint32_t>(std::lround(m.origin.z * 3.0f)) * 0x165667B1u;
    const float phase = Fract(m.age / kPeriod + Noise(place, 0, 0));
    // A triangle over the flash: 0 at phase 0, 1 at 0.15, back to 0 at 0.3.
    const float flash = 1.0f - std::abs(phase / kFlash * 2.0f - 1.0f);
    if (phase >= kFlash || flash <= 0.0f)
        return;
    const float reach = m.size * 0.5f * flash;
    const glm::vec4 color = Faded(m.color, flash);
    out.push_back({m.origin, m.origin, m.size * 0.35f * flash, color, Particle::Look::Glow, true});
    out.push_back(
        {m.origin - m.right * reach, m.origin + m.right * reach, m.size * 0.06f, color, Particle::Look::Glow, true});
    out.push_back(
        {m.origin - m.up * reach, m.origin + m.up * reach, m.size * 0.06f, color, Particle::Look::Glow, true});
}

} // namespace

// Appends to `out` without clearing it, so several effects can share one list.
void EffectParticles::Emit(const EffectMoment& moment, std::vector<Particle>& out) {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (!(moment.size > 0.0f) || !std::isfinite(moment.size) || !std::isfinite(moment.age))
        return;
    // Any kind not named here, misspelt ones included, is drawn as sparks.
    if (moment.kind == "dust")
        Dust(moment, out);
    else if (moment.kind == "lightning")
        Lightning(moment, out);
    else if (moment.kind == "speedlines")
        SpeedLines(moment, out);
    else if (moment.kind == "explosion")
        Explosion(moment, out);
    else if (moment.kind == "revive")
        Revive(moment, out);
    else if (moment.kind == "confetti")
        Confetti(moment, out);
    else if (moment.kind == "glint")
        Glint(moment, out);
    else
        Sparks(moment, out);
}

} // namespace lr
