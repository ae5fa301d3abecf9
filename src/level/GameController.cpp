#include "level/GameController.h"

#include "level/CoinFormat.h"
#include "level/PrefsKeys.h"
#include "level/SceneLoader.h"
#include "level/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/LaneRunner.h"
#include "road/ChunkGenerator.h"
#include "services/AnalyticsManager.h"
#include "settings/VibrationManager.h"

#include <charconv>
#include <cstdint>

namespace lr {

namespace {

bool InRange(int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

} // namespace

void GameController::Report(const std::string& problem) {
    world().log().Write("GameController on " + gameObject().name() + ": " + problem);
}

UIManager* GameController::Screens() {
    return world().Singleton<UIManager>();
}

void GameController::VibratePop() {
    if (VibrationManager* vibration = world().Singleton<VibrationManager>())
        vibration->VibratePop();
}

void GameController::OnSceneStart() {
    // A restart from the pause screen reloads the level while the clock is stopped; with no pause screen left to
    // resume from, the run could never start. Every level run begins with time running.
    world().clock().SetTimeScale(1.0f);

    ChunkGenerator* road = world().Singleton<ChunkGenerator>();
    if (!road || road->chunkComputers.empty() || !road->chunkComputers[0]) {
        Report(road ? "index 0 is out of range of the chunk generator's chunkComputers (it holds no chunk path); "
                      "the level run is not prepared"
                    : "no chunk generator in the scene, so chunk path 0 is out of range; the level run is not "
                      "prepared");
        return;
    }
    if (!laneRunner || !laneRunner->follower || !splineFollower) {
        Report("laneRunner, its follower and splineFollower must all be set; the level run is not prepared");
        return;
    }
    laneRunner->follower->spline = road->chunkComputers[0];

    defaultPlayerSplineSpeed = splineFollower->followSpeed;
    splineFollower->followSpeed = 0.0f;

    UIManager* screens = Screens();
    if (!screens) {
        Report("no UIManager in the scene; the hearts, coins and level label are not prepared");
        return;
    }
    if (screens->heartImages.size() < static_cast<size_t>(maxPlayerHealth) ||
        screens->worldHeartSprites.size() < static_cast<size_t>(maxPlayerHealth)) {
        Report("the heart rows hold fewer hearts than maxPlayerHealth " + std::to_string(maxPlayerHealth) +
               "; the missing hearts are not drawn");
    }
    RestorePlayerHealth();

    Store& store = world().store();
    coins = store.Get(PrefsKeys::coins);
    if (screens->coinsMainText)
        screens->coinsMainText->text = ShortCoinForm(coins);

    if (store.Has(PrefsKeys::cycle) && levelCycleIDText) {
        std::optional<int64_t> level = LevelNumber();
        int64_t shown = 0;
        if (!level || __builtin_add_overflow(*level, int64_t{SceneLoader::kLevelsInCycle} * store.Get(PrefsKeys::cycle),
                                             &shown)) {
            Report("format error: the level label \"" + levelCycleIDText->text +
                   "\" is not a decimal integer of a level; the level number, version and rating are not prepared");
            return;
        }
        levelCycleIDText->text = std::to_string(shown);
    }

    if (currentVersion)
        currentVersion->text = "Version: " + Application::version();

    if (store.Get(PrefsKeys::levelsComplete) == kLevelsBeforeRating) {
        store.Set(PrefsKeys::levelsComplete, 0);
        if (!store.Has(PrefsKeys::rated))
            screens->RateApp();
    }
}

std::optional<int64_t> GameController::LevelNumber() const {
    if (!levelCycleIDText)
        return std::nullopt;
    const std::string& label = levelCycleIDText->text;
    int64_t level = 0;
    auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), level);
    if (label.empty() || error != std::errc() || end != label.data() + label.size())
        return std::nullopt;
    return level;
}

void GameController::StartGame() {
    world().log().Write("Starting game");
    isGameStarted = true;
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SendLevelStart();
    UIManager* screens = Screens();
    if (screens)
        screens->SlideStartScreen();
    if (carSpawner)
        carSpawner->SetEnabled(true);
    if (laneRunner)
        laneRunner->SetEnabled(true);
    if (splineFollower)
        splineFollower->followSpeed = defaultPlayerSplineSpeed;
    if (screens && screens->ingameUI)
        screens->ingameUI->SetActive(true);
}

void GameController::PauseGame() {
    VibratePop();
    world().clock().SetTimeScale(0.0f);
    UIManager* screens = Screens();
    if (!screens)
        return;
    screens->SlideOnPauseScreen();
    if (screens->ingameUI)
        screens->ingameUI->SetActive(false);
}

void GameController::UnpauseGame() {
    VibratePop();
    if (UIManager* screens = Screens()) {
        screens->SlideOnUnpauseScreen();
        if (screens->ingameUI)
            screens->ingameUI->SetActive(true);
    }
    world().clock().SetTimeScale(1.0f);
}

void GameController::RestartLevel() {
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->SendLevelRestart();
    VibratePop();
    world().LoadScene(world().activeSceneName());
}

void GameController::GameOverPlayer() {
    if (laneRunner)
        laneRunner->Die();
}

void GameController::GetDamage() {
    if (currentPlayerHealth <= 0)
        return;

    if (Camera* camera = Camera::Main(world())) {
        if (auto* effect = camera->gameObject().GetComponent<TweenAnimation>())
            effect->Play();
    }
    world().log().Write("Player get damage");
    if (laneRunner) {
        if (auto* animator = laneRunner->gameObject().GetComponentInChildren<Animator>())
            animator->SetTrigger("hit");
    }

    currentPlayerHealth -= 1;
    int heart = currentPlayerHealth;
    UIManager* screens = Screens();
    if (screens && InRange(heart, screens->heartImages.size()) && screens->heartImages[heart]) {
        world()
            .System<TweenSystem>()
            .ScaleTo(screens->heartImages[heart]->transform(), 0.0f, kHeartShrinkSeconds)
            .OnComplete(*this, &GameController::RemoveHeartUI);
    }
    StartRoutine(ShowWorldHearts());

    if (heart == 0 && laneRunner)
        laneRunner->Die();
}

void GameController::RestorePlayerHealth() {
    if (UIManager* screens = Screens()) {
        TweenSystem& tweens = world().System<TweenSystem>();
        for (const Ref<Image>& image : screens->heartImages) {
            if (!image)
                continue;
            image->SetEnabled(true);
            tweens.ScaleTo(image->transform(), 1.0f, kHeartRefillSeconds);
        }
        for (const Ref<SpriteRenderer>& sprite : screens->worldHeartSprites) {
            if (!sprite)
                continue;
            sprite->SetEnabled(true);
            tweens.ScaleTo(sprite->transform(), kWorldHeartScale, kHeartRefillSeconds);
        }
    }
    currentPlayerHealth = maxPlayerHealth;
}

void GameController::RevivePlayer() {
    RestorePlayerHealth();
    if (laneRunner)
        laneRunner->Revive();
}

Routine GameController::ShowWorldHearts() {
    if (UIManager* screens = Screens(); screens && screens->worldHeartsContainer)
        screens->worldHeartsContainer->SetActive(true);
    co_await Wait::GameSeconds(kWorldHeartsShowSeconds);

    // The heart just lost, unless a heal or a revive changed the health meanwhile.
    int heart = currentPlayerHealth;
    UIManager* screens = Screens();
    if (screens && InRange(heart, screens->worldHeartSprites.size()) && screens->worldHeartSprites[heart]) {
        world()
            .System<TweenSystem>()
            .ScaleTo(screens->worldHeartSprites[heart]->transform(), 0.0f, kHeartShrinkSeconds)
            .OnComplete(*this, &GameController::RemoveHeartWorld);
    }
    co_await Wait::GameSeconds(kWorldHeartsHideSeconds);

    if (UIManager* later = Screens(); later && later->worldHeartsContainer)
        later->worldHeartsContainer->SetActive(false);
}

// Both take the health when the shrink ends: a heart healed in the meantime stays visible. At full health the
// index is past the last heart and nothing is hidden.
void GameController::RemoveHeartUI() {
    UIManager* screens = Screens();
    if (!screens || !InRange(currentPlayerHealth, screens->heartImages.size()))
        return;
    if (const Ref<Image>& image = screens->heartImages[currentPlayerHealth])
        image->SetEnabled(false);
}

void GameController::RemoveHeartWorld() {
    UIManager* screens = Screens();
    if (!screens || !InRange(currentPlayerHealth, screens->worldHeartSprites.size()))
        return;
    if (const Ref<SpriteRenderer>& sprite = screens->worldHeartSprites[currentPlayerHealth])
        sprite->SetEnabled(false);
}

} // namespace lr
