#pragma once

#include <glm/glm.hpp>
#include <string>

namespace lr {

class GameObject;
class World;

// The pieces of the runner demo, as templates: the characters in their colours and the pooled things that come
// down the track at them. Every pooled template is switched off, so that its copies wait in their pools.
class RunnerTemplates {
public:
    // The jumping character, tagged "Player", standing with its feet at its origin.
    static GameObject* Character(World& world, const std::string& name, glm::vec4 color);
    // A striped barrier across the track, tagged "Obstacle", to jump.
    static GameObject* Barrier(World& world);
    // An arc of coins over the track; each coin comes back when the arc is spawned again.
    static GameObject* CoinArc(World& world);
    // A glowing orb over the track that speeds the level up for a while, for a character that jumps into it.
    static GameObject* SpeedOrb(World& world);
};

// Designer values of the runner demo, in world units and seconds.
struct RunnerTuning {
    static constexpr float kTrackHalfWidth = 2.2f;
    static constexpr float kSpawnZ = 55.0f;       // where things come from, at the edge of the recycle zone
    static constexpr float kTravelSpeed = 10.0f;  // movers' Speed: in step with the level
    static constexpr float kInitialSpeed = 10.0f; // level speed at the start, units per second
    static constexpr float kMaximumSpeed = 20.0f; // reached after a minute
    static constexpr float kAcceleration = (kMaximumSpeed - kInitialSpeed) / 60.0f;
    static constexpr int kCoinPoints = 25;
    static constexpr float kPointsPerSecond = 10.0f;
    static constexpr float kBonusFactor = 1.4f;
    static constexpr float kBonusSeconds = 4.0f;
    static constexpr float kOrbHeight = 2.4f; // a character of 1.6 standing on the track passes under it
};

} // namespace lr
