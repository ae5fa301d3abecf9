/*
 * Answers the controls of a level's screens by switching panels on and off and passing other
 * requests to the scene's singletons, the store and the application. Panels, images and singletons
 * are tested before use, so a scene without one skips that step. The game-over countdown runs over
 * time: GameOverScreen starts it and OnFrame drains it.
 */
#include "level/UIManager.h"

#include "level/GameController.h"
#include "level/PrefsKeys.h"
#include "level/SceneLoader.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/LaneRunner.h"
#include "services/AdMobManager.h"
#include "services/AnalyticsManager.h"
#include "settings/VibrationManager.h"

namespace lr {

namespace {

void Show(const Ref<GameObject>& panel, bool shown) {
    if (panel)
        panel->SetActive(shown);
}

} // namespace

void UIManager::VibratePop() {
    if (VibrationManager* vibration = world().Singleton<VibrationManager>())
        vibration->VibratePop();
}

// The flag sits on the lane runner, reached through the game controller; with either one absent
// the call does nothing.
void UIManager::SetRiderStunned(bool stunned) {
    GameController* controller = world().Singleton<GameController>();
    if (controller && controller->laneRunner)
        controller->laneRunner->isStunned = stunned;
}

void UIManager::SlideStartScreen() {
    Show(startMenuUI, false);
}

void UIManager::DestroyStartScreen() {
    if (startMenuUI)
        world().Destroy(startMenuUI.get());
}

// Raises the stun flag together with the panel. SlideOnUnpauseScreen clears that flag whoever set
// it, so the two calls belong in pairs.
void UIManager::SlideOnPauseScreen() {
    Show(pauseUI, true);
    SetRiderStunned(true);
}

void UIManager::SlideOnUnpauseScreen() {
    Show(pauseUI, false);
    SetRiderStunned(false);
}

void UIManager::GameOverScreen() {
    Show(gameOverUI, true);
    Show(ingameUI, false);
    StartCountdownOnLose();
}

// A call during a running countdown puts both the time and the bar back to full.
void UIManager::StartCountdownOnLose() {
    _timeLeft = kCountdownSeconds;
    if (gameOverCountdown)
        gameOverCountdown->SetFillAmount(1.0f);
    _countdown = true;
}

void UIManager::OnFrame() {
    if (!_countdown)
        return;
    // Drains from full to empty in three game seconds. Once empty the bar and the screen simply stay; the bar
    // keeps draining while hidden after a revive, and the next game over fills it again.
    float dt = world().clock().deltaTime();
    // Not clamped: four seconds after the start timeLeft() reads about -1, so test it for zero or
    // less, not for zero.
    _timeLeft -= dt;
    // The bar loses a third of its fill per second, in step with _timeLeft: a frame of 0.3 seconds
    // takes off 0.1.
    if (gameOverCountdown)
        gameOverCountdown->SetFillAmount(gameOverCountdown->fillAmount() + dt * (-1.0f / kCountdownSeconds));
}

void UIManager::ReviveAd() {
    VibratePop();
    if (AdMobManager* ads = Ads("revive"))
        ads->ShowRewardReviveAd();
}

void UIManager::CoinsAd() {
    VibratePop();
    if (AdMobManager* ads = Ads("coins"))
        ads->ShowRewardCoinsAd();
}

void UIManager::CoinsRewardTaken() {
    if (coinsAdButton)
        coinsAdButton->interactable = false;
}

// Returns null after logging, so callers must test the result before showing an ad.
AdMobManager* UIManager::Ads(const char* ad) {
    AdMobManager* ads = world().Singleton<AdMobManager>();
    if (!ads) {
        world().log().Write("UIManager on " + gameObject().name() + ": no AdMobManager in the scene; the " + ad +
                            " ad is not shown");
    }
    return ads;
}

void UIManager::NextLevel() {
    VibratePop();
    Store& store = world().store();
    // Counted before the loader runs, so that the flush inside LoadNextLevel saves this count
    // along with the new level. An absent key becomes 1, and a count at the largest int stays
    // there.
    store.Set(PrefsKeys::levelsComplete,
              store.Has(PrefsKeys::levelsComplete) ? PrefsKeys::OneMore(store.Get(PrefsKeys::levelsComplete)) : 1);
    if (SceneLoader* loader = world().Singleton<SceneLoader>()) {
        loader->LoadNextLevel(); // flushes the store
    } else {
        Report("no level loader (it comes with the boot scene); the next level is not loaded");
        store.Flush(); // the completed level still counts
    }
}

void UIManager::SwitchSettings() {
    VibratePop();
    if (settingsPanel)
        settingsPanel->SetActive(!settingsPanel->activeSelf());
}

void UIManager::OpenShop() {
    if (auto* analytics = Analytics::AnalyticsManager::Instance(world()))
        analytics->SendShopButtonClicked();
}

void UIManager::RateApp() {
    world().store().Set(PrefsKeys::rated, 1);
}

void UIManager::OpenFacebookPage() {
    world().System<Application>().OpenURL(facebookPageUrl);
}

void UIManager::OpenTwitterPage() {
    world().System<Application>().OpenURL(twitterPageUrl);
}

} // namespace lr
