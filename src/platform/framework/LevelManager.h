#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/framework/PlayableCharacter.h"
#include "platform/physics/Bounds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

class GameManager;
class InterfaceManager;

// Which control overlay the level manager switches on.
enum class Controls : int32_t { SingleButton = 0, LeftRight = 1, Swipe = 2, LeftRightUp = 3 };

// Runs a runner round in its scene: when the scene starts it creates the playable characters, switches on the
// control overlay, tells the game manager the game is about to start, runs the start countdown and starts the
// level. Every frame it raises the level speed to its maximum, counts the distance and the running time, and ends
// a temporary speed multiplier when its time is up. It answers whether a box has left the recycle zone or the
// death zone, kills characters, declares a life lost (and the game over when no life is left), and leaves the
// scene through a fade to a named scene. One per scene; scenery reaches it as the scene singleton.
//
// Creating the characters is left to a derived manager: this one creates none and sends no
// "PlayableCharactersInstantiated". Every operation can be overridden.
class LevelManager : public Behaviour {
public:
    static constexpr std::string_view kFallbackScene = "StartScreen"; // where GotoLevel("") goes

    // --- Designer values ---------------------------------------------------------------------------------------
    float PointsPerSecond = 20;  // handed to the game manager at the start
    Bounds RecycleBounds;        // objects wholly outside it are recycled
    Bounds DeathBounds;          // characters wholly outside it die
    float InitialSpeed = 10;     // level speed at the start, units per second
    float MaximumSpeed = 50;     // the acceleration stops once the speed reaches it
    float SpeedAcceleration = 1; // speed gained per game second
    float IntroFadeDuration = 1; // seconds of the fader's reveal at the start
    float OutroFadeDuration = 1; // seconds of the fader's cover when leaving, and of the wait before the load
    int32_t StartCountdown = 0;  // seconds of start countdown; 0 or less is none
    std::string StartText;       // shown for one second after the countdown; empty is none
    Controls ControlScheme = Controls::SingleButton;
    Ref<GameObject> LifeLostExplosion; // template copied when the last character dies

    // --- State -------------------------------------------------------------------------------------------------
    float Speed = 0;            // the level speed, units per second
    float DistanceTraveled = 0; // units
    float RunningTime = 0;      // game seconds since the scene started
    std::vector<Ref<PlayableCharacter>> CurrentPlayableCharacters;

    virtual void PrepareStart();
    virtual Routine PrepareStartCountdown();
    virtual void LevelStart();
    virtual void InstantiateCharacters() {}
    virtual void ResetLevel();
    virtual void ManageControlScheme();
    virtual void SetSpeed(float newSpeed);
    virtual void AddSpeed(float speedAdded);
    // Runs the level at `factor` times the speed it had when the first of overlapping multipliers began, for
    // `duration` game seconds from now; then that speed comes back (acceleration gained meanwhile is dropped).
    virtual void TemporarilyMultiplySpeed(float factor, float duration);
    virtual void HandleSpeedFactor();
    // True when `objectBounds` lies wholly outside the recycle zone grown by `destroyDistance` on every side.
    // Boxes that only touch overlap.
    virtual bool CheckRecycleCondition(const Bounds& objectBounds, float destroyDistance);
    // True when `objectBounds` lies wholly outside the death zone. Boxes that only touch overlap.
    virtual bool CheckDeathCondition(const Bounds& objectBounds);
    // Covers the scene with the fader and loads `levelName` (the fallback scene when empty) through the loading
    // screen once the fade is over; at once when game time stands still.
    virtual void GotoLevel(std::string levelName);
    virtual Routine GotoLevelCo(std::string levelName);
    virtual void GameOverAction();
    virtual void LifeLostAction();
    virtual void KillCharacter(PlayableCharacter& player);
    virtual Routine KillCharacterCo(Ref<PlayableCharacter> player);
    virtual void AllCharactersAreDead();

    bool temporarySpeedFactorActive() const { return _temporarySpeedFactorActive; }
    // GotoLevel has been asked for: the scene is on its way out.
    bool leaving() const { return _leaving; }

protected:
    void OnSceneStart() override;
    void OnFrame() override;

    // The scene's game and interface managers; the game manager's absence is logged once.
    GameManager* Game();
    InterfaceManager* Interface();

private:
    float _savedPoints = 0;
    Bounds _tmpRecycleBounds;
    bool _temporarySpeedFactorActive = false;
    float _temporarySpeedFactor = 0;
    float _temporarySpeedFactorRemainingTime = 0;
    float _temporarySavedSpeed = 0;
    bool _warnedNoGame = false;
    bool _leaving = false;
};

} // namespace lr
