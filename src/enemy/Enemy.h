#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <array>
#include <glm/glm.hpp>
#include <string>

namespace lr {

class AudioSource;
class LaneRunner;
class SplineFollower;
class SplinePath;
class SpriteRenderer;
class Transform;

// The enemy: a vehicle riding the chunk road ahead of the rider on its own spline follower. Every frame it sets
// its follow speed from how far ahead of the rider it is, boosts away when the rider gets past it, drifts toward
// a lane it picks every two or three seconds and turns to face a point ahead in that lane. Its marker turns green
// while the rider is in its damage zone and shows a bomb before each volley. Once marked destroyed it dies in a
// short slow-motion sequence and tells the enemy spawner.
class Enemy : public Behaviour {
public:
    static constexpr float kLookAhead = 8.0f; // units ahead in its lane that it turns to face
    static constexpr glm::vec4 kMarkerWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kMarkerGreen{0.0f, 1.0f, 0.0f, 1.0f};

    // The death sequence.
    static constexpr float kSlowMotionScale = 0.2f;
    static constexpr float kSlowMotionRealSeconds = 1.3f;
    static constexpr float kCameraReturnRealSeconds = 0.2f;
    static constexpr float kCameraPullBack = 10.0f;    // units back along the camera's local z
    static constexpr float kCameraMoveSeconds = 0.01f; // game seconds of each camera move
    static constexpr float kDeathForce = 5000.0f;      // up, for one physics step
    static constexpr float kDeathTorque = 5000.0f;     // about the enemy's forward axis, for one physics step
    static constexpr float kExplosionSeconds = 2.0f;   // the death explosion's life, game seconds
    static constexpr float kRiderSphereScale = 0.666f; // the rider's sphere visual, all three axes

    Ref<AudioSource> src;               // plays the death sound
    Ref<GameObject> explosionParticle;  // template shown where the enemy dies
    Ref<GameObject> bombPrefab;         // template of one bomb
    Ref<Transform> bombSpawnPostion;    // where bombs appear
    float timeBetweenBombsSpawn = 1;    // seconds between the bombs of one volley
    float timeBetweenThrowingBombs = 8; // seconds of waiting before each volley
    float timeBombSpawn = 0;            // seconds to the next volley, by summed frame times; drives the marker
    float timeBombSpawnDefault = 0;     // timeBetweenThrowingBombs as it was at the start step
    float horizontalSpeed = 0.5f;       // share of the sideways gap to the lane closed each frame
    float rotationSpeed = 10;           // turning rate, times the frame time
    float minSpeed = 5;                 // follow speed when far ahead, units per second
    float defaultSpeed = 60;            // follow speed at a normal distance
    float maxSpeed = 95;                // follow speed when close
    float farDistance = 90;             // beyond this many units ahead (along z) it slows to minSpeed
    float nearDistance = 20;            // closer than this it speeds up to maxSpeed
    float boostSpeed = 135;             // follow speed while boosting
    float bombWarningSeconds = 2;       // the marker shows the bomb this long before a volley
    float bombForce = 1000;             // newtons backward on each bomb thrown, for one physics step
    float bombLifeSeconds = 5;          // game seconds from the throw to the bomb's removal
    bool isDestroyed = false;           // asks for the death sequence
    std::array<float, 5> offsets{-15.0f, -6.5f, 1.76f, 11.0f, 20.0f}; // world x of the lanes it chooses from
    float currentOffset = 0;                                          // the chosen lane's x
    Ref<LaneRunner> player;
    Ref<SplineFollower> follower;
    glm::vec3 difference{0.0f};   // enemy minus rider, world
    float distanceBetweenOnZ = 0; // |difference.z|
    bool enemyDying = false;      // the death sequence is running
    bool inTarget = false;        // the rider is inside the damage zone
    float boostTime = 0.5f;       // seconds a boost lasts; counts down while boosting
    float defaultBoostTime = 0;   // boostTime as it was at the start step
    bool isBoosting = false;
    bool spawnBombs = false;         // throws bomb volleys; the enemy spawner sets it before the start step
    Ref<SpriteRenderer> targetImage; // the marker
    std::string target;              // the marker's usual picture
    std::string bomb;                // the marker's picture while a volley is near

    // The hand-over, bound to the follower's end-reached event: onto the road path after its own, at its start once
    // the frame is over.
    void MoveToNextSpline();

protected:
    void OnSceneStart() override;
    void OnFrame() override;

private:
    void MoveToOffset(float offset);
    void CheckDistanceBetween();
    void Boost();
    void BombCountdown();
    void ThrowBomb();
    void SetMarkerColor(glm::vec4 color);
    void SetMarkerPicture(const std::string& picture);
    // The laid road path after the one it rides, or null on the last one.
    SplinePath* PathAfterOwn() const;

    Routine Turning();
    Routine SetFollowerToNewSpline(Ref<SplinePath> finished);
    Routine SpawnBombs();
    Routine EnemyDie();
    Routine Targeting(); // a scripted defeat no part of the game starts
};

} // namespace lr
