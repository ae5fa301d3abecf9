#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

class Image;
class Text;

// The screen of a runner round: the fader that covers and reveals the scene, the level's name, the start
// countdown, the running score, the best score and the lives, the pause and game-over screens, and the control overlays
// below its canvas (found by path, e.g. "Canvas/MainActionButton"). One per scene; others reach it as the scene
// singleton. Every element is optional: a missing one is simply not shown.
//
// Fades run in real seconds, so that a scene can be covered while the game is paused.
class InterfaceManager : public Behaviour {
public:
    Ref<Image> Fader;                   // covers the whole screen; its colour's alpha is the fade
    Ref<Text> LevelText;                // the level's name
    Ref<GameObject> CountdownDisplay;   // shown while the start countdown runs
    Ref<Text> CountdownText;            // the countdown's number or text
    Ref<Text> PointsText;               // the running score, in whole points
    Ref<Text> BestText;                 // "BEST " and the stored high score
    std::vector<Ref<GameObject>> Lives; // one icon per life; the first `lives` are shown
    Ref<GameObject> PauseScreen;        // shown while the game manager is paused
    Ref<GameObject> GameOverScreen;
    Ref<Text> GameOverPointsText; // the round's score, filled when the game-over screen opens
    Ref<Text> GameOverBestText;   // the best score, with the round's own when it beats it

    void SetLevelName(std::string_view name);

    // Fades the fader in (covering the scene) when `cover` is true, or out (revealing it), over `duration` real
    // seconds; 0 or less is at once. A new fade starts from the alpha the fader has now.
    void FaderOn(bool cover, float duration);
    float faderAlpha() const;

    void SetCountdownActive(bool shown);
    bool HasCountdownText() const { return static_cast<bool>(CountdownText); }
    void SetCountdownText(std::string text);
    // The countdown text on the screen, or nothing while the countdown is hidden.
    std::optional<std::string> countdownShown() const;

    void SetGameOverScreen(bool shown);

    // The object at a slash-separated path of names below this manager's object, or null.
    GameObject* Overlay(std::string_view path) const;

protected:
    void OnLateFrame() override; // the fade, the score, the lives and the pause screen

private:
    void ApplyFade();

    float _fadeFrom = 0;
    float _fadeTo = 0;
    double _fadeStart = 0; // real seconds
    float _fadeDuration = 0;
    bool _fading = false; // the fader keeps its designer alpha until the first fade
};

} // namespace lr
