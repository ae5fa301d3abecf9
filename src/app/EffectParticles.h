#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace lr {

// One particle to draw: a soft round picture facing the camera (when `from` equals `to`), or a glowing streak
// from `from` to `to`. World units.
struct Particle {
    enum class Look { Glow, Ring, Square };
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float width = 0.1f;
    glm::vec4 color{1.0f};
    Look look = Look::Glow;
    bool additive = false; // glows add light; smoke, dust and confetti cover what is behind
};

// What an effect emitter shows at one moment: its kind, where it is, and how long it has run.
struct EffectMoment {
    // "dust", "lightning", "speedlines", "explosion", "revive", "confetti", "glint"; others get sparks
    std::string_view kind;
    glm::vec3 origin{0.0f};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1}; // the emitter's axes
    glm::vec4 color{1.0f};
    float size = 1.0f;     // world units across
    float age = 0.0f;      // game seconds since it started
    float duration = 0.0f; // 0 runs while shown
    uint32_t seed = 0;     // the same seed and age give the same particles
};

// Turns effects into particles. Particles are a pure function of the moment, so a paused game shows them still
// and a replay draws them the same.
class EffectParticles {
public:
    static void Emit(const EffectMoment& moment, std::vector<Particle>& out);
};

} // namespace lr
