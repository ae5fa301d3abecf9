#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace lr {

class AdMobManager;
class Button;
class Image;
class SpriteRenderer;
class Text;

// Holds the level's screens and labels and carries the handlers of their controls. "Show" and "hide" a panel
// mean activating and deactivating its object. One per level scene.
class UIManager : public Behaviour {
public:
    static constexpr float kCountdownSeconds = 3.0f;

    Ref<GameObject> startMenuUI;
    Ref<GameObject> gameOverUI;
    Ref<GameObject> winUI;
    Ref<GameObject> pauseUI;
    Ref<GameObject> ingameUI;
    Ref<GameObject> starContainer;
    Ref<Text> coinsMainText;
    Ref<Text> coinsTotalWin;
    Ref<Text> coinsCollectedWin;
    Ref<Image> gameOverCountdown;
    std::vector<Ref<Image>> heartImages;
    Ref<GameObject> worldHeartsContainer;
    std::vector<Ref<SpriteRenderer>> worldHeartSprites;
    Ref<Button> soundSwitch; // its horizontal mirroring shows the switch state
    Ref<Button> vibroSwitch;
    Ref<GameObject> settingsPanel;
    std::vector<Ref<GameObject>> hitPhrases;
    Ref<Button> coinsAdButton; // the win screen's offer to double the coins, taken once per win
    std::string facebookPageUrl = "https://www.facebook.com/"; // settings of the two social controls
    std::string twitterPageUrl = "https://twitter.com/";

    void SlideStartScreen();
    void DestroyStartScreen();
    void SlideOnPauseScreen();
    void SlideOnUnpauseScreen();
    void GameOverScreen();
    void StartCountdownOnLose();
    void ReviveAd();
    void CoinsAd();
    void NextLevel();
    void SwitchSettings();
    void OpenShop();
    void RateApp();
    void OpenFacebookPage();
    void OpenTwitterPage();
    // The coin reward has been given: the win screen stops offering it, as a second doubling would be a gift.
    void CoinsRewardTaken();

    bool countdown() const { return _countdown; }
    float timeLeft() const { return _timeLeft; }

protected:
    void OnFrame() override; // drains the game-over countdown bar

private:
    void VibratePop();
    AdMobManager* Ads(const char* ad);  // the scene's ad manager; its absence is logged, naming the ad
    void SetRiderStunned(bool stunned); // the rider, through the level run controller

    bool _countdown = false; // the bar is draining; false until the first game over
    float _timeLeft = 0.0f;  // seconds left on the countdown
};

} // namespace lr
