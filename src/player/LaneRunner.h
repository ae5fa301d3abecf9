#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/framework/PlayableCharacter.h"
#include "platform/media/AudioClip.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lr {

class Animator;
class AudioSource;
class Camera;
class SplineFollower;

// The controller of the player's bike and rider. A spline follower carries it along the current chunk's path;
// the controller sets the follower's speed from the held screen and moves the rider sideways by dragging.
class LaneRunner : public PlayableCharacter {
public:
    enum class Turn : int32_t { Left = 0, Right = 1, Forward = 2 };

    static constexpr float kTempImmortalSeconds = 2.0f;   // immunity after a hit and after a revive, game seconds
    static constexpr float kGameOverDelaySeconds = 1.5f;  // from death to the game-over screen, game seconds
    static constexpr float kReviveParticleSeconds = 2.0f; // the revive effect's life once shown, game seconds
    static constexpr float kReviveSphereScale = 0.666f;   // the sphere visual's scale after a revive
    static constexpr float kDustLean = 0.5f;              // dust shows in a turn leaning more than this

    Ref<AudioSource> src; // plays the rider's one-shot clips
    AudioClipPtr revive;
    AudioClipPtr heal;
    AudioClipPtr damage;
    AudioClipPtr shieldDamage;
    Ref<GameObject> Explosion; // template copied at the rider's centre on death
    Ref<GameObject> ReviveParticle;
    Ref<GameObject> WinParticle;
    Ref<Animator> anim;            // takes the triggers "on" and "off"
    float HorizontalSpeed = 0.03f; // world units of sideways movement per reference pixel of drag, per frame
    float MaxSpeed = 20;           // follow speed while the screen is held
    float MinSpeed = 10;           // follow speed while released
    Ref<SplineFollower> follower;
    float LeftEdgeBorder = 0;  // smallest world x
    float RightEdgeBorder = 0; // largest world x
    Ref<GameObject> ImmortalSphere;
    Ref<GameObject> ImmortalSphereRenderer;
    Ref<GameObject> lightningParticles;
    Ref<GameObject> dustParticles;
    bool tempImmortal = false; // while true, hits do no damage
    bool isStunned = false;    // while true, the frame step runs frozen
    float TimeToUpdateCamera = 0.5f;
    float MaxFieldOfView = 103;
    Ref<Camera> MainCamera;
    Ref<GameObject> characterObject;
    Ref<GameObject> Frame;
    float FrameMinAngle = -15;
    float FrameMaxAngle = 15;
    float FrameTimeToRotate = 1;
    Ref<GameObject> Bike;
    float BikeYMinAngle = -15;
    float BikeYMaxAngle = 15;
    float BikeZMinAngle = -15;
    float BikeZMaxAngle = 15;
    float BikeTimeToRotate = 1;
    Ref<GameObject> Ass; // the rider's hips
    float AssMinOffset = -0.5f;
    float AssMaxOffset = 0.5f;
    float AssTimeToRotate = 1;
    float AnimationCoef = 1;

    // The held state changing in an active frame step, after the step has run: the scene binds what shows the
    // change (the shield's visual shrinks on a press and grows back on the release).
    Signal<> onPressed{"pressed"};
    Signal<> onReleased{"released"};

    // The cached rider while it exists, else the first one in the scene.
    static LaneRunner* Instance(World& world);

    float ZPosition() const;
    // The drag offset from where the press began, in pixels of the 540x960 reference screen (UISystem's
    // referenceScale), so that a gesture steers alike on every screen; the first frame of a press anchors and
    // gives 0.
    float GetDeltaX();
    template <class T> T GetValueByTurn(T leftValue, T rightValue, T forwardValue) const {
        switch (_currentTurn) {
        case Turn::Left:
            return leftValue;
        case Turn::Right:
            return rightValue;
        default:
            return forwardValue;
        }
    }
    void MoveToNextSpline();
    Routine SetFollowerToNewSpline();

    // Being hit, being briefly untouchable, dying and coming back.
    void Damage();
    Routine TempImmortal();
    void Die() override;
    Routine DelayOnDeath();
    void Revive();
    bool IsKillable() override { return _isScreenTouched; }

    // Plays one of the rider's clips once on `src`, at a pitch drawn from [0.9, 1.1].
    void PlayOneShot(const AudioClipPtr& clip);

    bool isScreenTouched() const { return _isScreenTouched; }
    Turn currentTurn() const { return _currentTurn; }
    float leanAmount() const { return _leanAmount; }

protected:
    void OnCreate() override;     // set-up that runs even while the behaviour is disabled
    void OnSceneStart() override; // set-up once, before the first frame step
    void OnFrame() override;

private:
    void FrozenStep();
    void ActiveStep();
    void TakePoses(); // the rest and turn poses of the frame, the bike and the hips
    void UpdateFieldOfView(float now);
    void UpdatePosture(); // frame, bike and hips toward the goals of this frame's turn and lean
    float ReferencePixels(float windowPixels) const;
    // The rider the level run controller holds (this one), for enabling and disabling.
    LaneRunner& ControlledRider();
    void SetMeshRenderersEnabled(GameObject& root, bool enabled);

    static Ref<LaneRunner> _instance;

    bool _isScreenTouched = false;
    glm::vec2 _lastTouchPosition{0.0f}; // x = 0 means no anchor
    glm::vec2 _lastMousePosition{0.0f}; // x = 0 means no anchor
    float _minFieldOfView = 0;
    float _lastTouchChangeTime = 0;
    bool _lastIsScreenTouched = false;
    glm::quat _frameStartRotation{1, 0, 0, 0}, _frameMaxRotation{1, 0, 0, 0}, _frameMinRotation{1, 0, 0, 0};
    glm::quat _bikeStartRotation{1, 0, 0, 0}, _bikeMaxRotation{1, 0, 0, 0}, _bikeMinRotation{1, 0, 0, 0};
    glm::vec3 _assStartPosition{0}, _assMaxPosition{0}, _assMinPosition{0};
    Turn _lastTurn = Turn::Left;
    float _lastTurnTime = 0;
    Turn _currentTurn = Turn::Left;
    float _leanAmount = 0; // 0..1, for the posture
};

} // namespace lr
