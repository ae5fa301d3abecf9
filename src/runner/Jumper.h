#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/framework/PlayableCharacter.h"
#include "platform/media/AudioClip.h"

namespace lr::Runner {

// The runner demo's character. It runs on the spot while the road comes to it, and jumps when the player presses
// the main action: Space or Enter, or a tap on the tap zone (the "MainActionButton" overlay the level manager
// switches on). Touching an obstacle (an object tagged "Obstacle") while the game is in progress, or leaving the
// level manager's death zone, kills it through the level manager.
class Jumper : public PlayableCharacter {
public:
    static constexpr const char* kObstacleTag = "Obstacle";
    static constexpr const char* kTapZone = "MainActionButton";

    float JumpSpeed = 11;        // units per second upward at take-off
    float Gravity = 32;          // units per second squared, downward
    Ref<GameObject> Body;        // the model, which bobs while running
    Ref<GameObject> Shadow;      // kept on the ground under the character
    Ref<GameObject> CrashEffect; // copied (and switched on) where the character crashes
    AudioClipPtr JumpSound;
    AudioClipPtr CrashSound;

    // Leaves the ground, if the character is on it and the round lets it move.
    void Jump();
    void Die() override;

    bool grounded() const { return _grounded; }
    bool dead() const { return _dead; }
    // Feet above the ground, world units.
    float height() const;

protected:
    void OnSceneStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool JumpPressed() const;
    bool MayMove() const;
    void PlaySound(const AudioClipPtr& clip);

    float _groundHeight = 0;
    float _verticalSpeed = 0;
    bool _grounded = true;
    bool _dead = false;
    float _bodyRestHeight = 0;
    float _runPhase = 0; // radians of the running bob
};

} // namespace lr::Runner
