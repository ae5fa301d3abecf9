/*
 * Takes one level run from scene start through play to the win or the rider's death. Scene start
 * saves the rider's follow speed and parks it at zero, and starting the game puts the saved speed
 * back. Health is one counter that also serves as the index of the heart just lost, and delayed
 * heart steps read it again when they run. The win is two overlapping routines: one times the
 * stars and the win screen, while the other stores the coins before its first wait and then plays
 * the rider's effect. The coin reward builds on the amount that second routine leaves behind.
 */
#include "level/GameController.h"

#include "enemy/EnemySpawner.h"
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
#include "services/AdMobManager.h"
#include "services/AnalyticsManager.h"
#include "settings/VibrationManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace lr {

namespace {

// Full health falls outside the row: with three hearts, 0 to 2 pass and 3 does not. The sign is
// tested before the cast, which would turn -1 into a huge unsigned number.
bool InRange(int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

// Coin sums stay within what the store holds, however large a stored count has grown.
int Saturated(int64_t coins) {
    // The clamp comes before the narrowing, so callers must do their arithmetic in 64 bits. A
    // stored 2147483647 plus 300 stays at 2147483647 instead of wrapping to a negative count.
    return static_cast<int>(
        std::clamp<int64_t>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The win's camera path, in the camera's parent space, and the way it faces at the end (Euler degrees; z is
// taken from the camera as it is).
const std::vector<glm::vec3> kWinCameraPath{{4.5f, 5.4f, 0.0f}, {1.3f, 4.3f, 5.0f}};
constexpr float kWinCameraPitch = 11.0f;
constexpr float kWinCameraYaw = 127.0f;
constexpr int kWinCameraPathSamples = 10;

} // namespace

// Null is a possible answer here, so callers test the result before they use it.
UIManager* GameController::Screens() {
    return world().Singleton<UIManager>();
}

void GameController::VibratePop() {
    if (VibrationManager* vibration = world().Singleton<VibrationManager>())
        vibration->VibratePop();
}

// The steps depend on each other and run in order. A check that fails reports and leaves
// everything after it undone, but the clock reset above the checks has already happened by then.
void GameController::OnSceneStart() {
    // A restart from the pause screen reloads the level while the clock is stopped; with no pause screen left to
    // resume from, the run could never start. Every level run begins with time running, and at the usual physics
    // step even when an enemy's slow motion was cut short by the restart.
    world().clock().SetTimeScale(1.0f);
    world().clock().SetFixedDeltaTime(GameClock::kDefaultFixedDeltaTime);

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

    // The speed must be saved before it is zeroed. In the other order StartGame would restore 0
    // and the rider would stand still. Both lines also come before the screen checks, so a scene
    // without a UIManager still has a speed to start with.
    defaultPlayerSplineSpeed = splineFollower->followSpeed;
    splineFollower->followSpeed = 0.0f;

    UIManager* screens = Screens();
    if (!screens) {
        Report("no UIManager in the scene; the hearts, coins and level label are not prepared");
        return;
    }
    // Too few hearts is only reported, because the heart code goes through InRange and skips an
    // index the row does not have. Health itself still counts down from maxPlayerHealth.
    if (screens->heartImages.size() < static_cast<size_t>(maxPlayerHealth) ||
        screens->worldHeartSprites.size() < static_cast<size_t>(maxPlayerHealth)) {
        Report("the heart rows hold fewer hearts than maxPlayerHealth " + std::to_string(maxPlayerHealth) +
               "; the missing hearts are not drawn");
    }
    // This also raises the health from its initial 0. Until then GetDamage returns at once.
    RestorePlayerHealth();

    Store& store = world().store();
    coins = store.Get(PrefsKeys::coins);
    if (screens->coinsMainText)
        screens->coinsMainText->text = ShortCoinForm(coins);

    // With no stored cycle the label keeps the scene's own number. Otherwise twelve levels are
    // added per cycle: label 7 in cycle 2 becomes 7 + 12 * 2 = 31. The product of 12 and an int
    // always fits in 64 bits, but the label may hold any 64-bit number, so the addition is checked
    // and an overflow is reported like an unreadable label.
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

    // The count goes back to 0 even when the player has already rated, in which case nothing is
    // asked. The rated key is not written here, so without it the question returns the next time
    // the count reaches five.
    if (store.Get(PrefsKeys::levelsComplete) == kLevelsBeforeRating) {
        store.Set(PrefsKeys::levelsComplete, 0);
        if (!store.Has(PrefsKeys::rated))
            screens->RateApp();
    }
}

// The whole label has to be the number. "12a" is refused because parsing stops before the end, and
// " 12" because from_chars skips no spaces, while "-3" is accepted. After scene start has
// rewritten the label, the result includes the levels added for past cycles.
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

// Relies on scene start having run, since the follow speed restored here is the one saved there.
// The enemy comes last, when the rider is already enabled and moving at its normal speed.
void GameController::StartGame() {
    world().log().Write("Starting game");
    isGameStarted = true;
    if (auto* analytics = Analytics::AnalyticsManager::Instance(world()))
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
    if (EnemySpawner* enemies = world().Singleton<EnemySpawner>()) {
        enemies->SpawnEnemy(enemies->shouldEnemySpawnBombs);
    } else {
        Report("no enemy spawner in the scene; the level has no enemy to beat");
    }
}

// With the time scale at 0, waits counted in game seconds stand still, so a heart or win sequence
// under way holds its place until the run resumes.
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
    // Time resumes at 1 whatever the scale was when the pause began, because PauseGame keeps no
    // record of it.
    world().clock().SetTimeScale(1.0f);
}

void GameController::RestartLevel() {
    // The event is sent before the scene load is requested, while the level label that analytics
    // reads still belongs to this run.
    if (auto* analytics = Analytics::AnalyticsManager::Instance(world()))
        analytics->SendLevelRestart();
    VibratePop();
    world().LoadScene(world().activeSceneName());
}

// Kills the rider without a hit: the heart count stays as it is and no heart is animated, unlike a
// death through GetDamage.
void GameController::GameOverPlayer() {
    if (laneRunner)
        laneRunner->Die();
}

void GameController::GetDamage() {
    // Hits after the last heart are ignored, so the health cannot drop below 0 and a further hit
    // does not call Die again.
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

    // Lowering the health first makes the new value the index of the lost heart: going from 3 to 2
    // shrinks heart 2, the last of three.
    currentPlayerHealth -= 1;
    int heart = currentPlayerHealth;
    UIManager* screens = Screens();
    if (screens && InRange(heart, screens->heartImages.size()) && screens->heartImages[heart]) {
        world()
            .System<TweenSystem>()
            .ScaleTo(screens->heartImages[heart]->transform(), 0.0f, kHeartShrinkSeconds)
            .OnComplete(*this, &GameController::RemoveHeartUI);
    }
    // The row above the rider runs on its own timing, so its heart starts to shrink slightly later
    // than the one on the screen.
    StartRoutine(ShowWorldHearts());

    if (heart == 0 && laneRunner)
        laneRunner->Die();
}

// Hearts are enabled before they grow, since the removal steps disable them and a disabled heart
// would stay hidden at any scale. Both rows are refilled to their full length, but world hearts
// grow to kWorldHeartScale instead of 1.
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
    // Set outside the screen check, so the health is restored even in a scene without a UIManager.
    currentPlayerHealth = maxPlayerHealth;
}

// The health has to be back before the rider runs again, because GetDamage ignores hits while it
// is 0.
void GameController::RevivePlayer() {
    RestorePlayerHealth();
    if (laneRunner)
        laneRunner->Revive();
}

// The row is visible for 0.2 + 1.3 = 1.5 game seconds. The shrink starts after the first wait and,
// at half a second, is shorter than the second.
Routine GameController::ShowWorldHearts() {
    if (UIManager* screens = Screens(); screens && screens->worldHeartsContainer)
        screens->worldHeartsContainer->SetActive(true);
    co_await Wait::GameSeconds(kWorldHeartsShowSeconds);

    // The heart just lost, unless a heal or a revive changed the health meanwhile.
    int heart = currentPlayerHealth;
    // Looked up again instead of being kept across the wait, since the object could have gone in
    // the meantime.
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

// Counted from the win, the stars appear at 1 second, OnWin's rider effect at 1.5 and the win
// screen at 1 + 2 = 3. This routine runs on the enemy spawner, but OnWin is started on the
// controller, so the two do not depend on the same object staying active.
Routine GameController::WinPlayer() {
    // The immortal flag is set again at later steps of both routines, so if something clears it
    // during a wait, the next step puts it back.
    if (LaneRunner* rider = laneRunner.get()) {
        rider->tempImmortal = true;
        rider->AnimationCoef = 1.0f;
        rider->isStunned = true;
    }
    if (splineFollower)
        splineFollower->followSpeed = kWinFollowSpeed;
    StartRoutine(OnWin()); // its first step runs now: the coins are stored before any wait
    co_await Wait::GameSeconds(kStarsSeconds);

    if (UIManager* screens = Screens(); screens && screens->starContainer)
        screens->starContainer->SetActive(true);
    co_await Wait::GameSeconds(kWinScreenSeconds);

    // The ad call is not awaited: the win screen is switched on in the same step, whether or not
    // an ad appears.
    ShowInterstitialAd();
    if (LaneRunner* rider = laneRunner.get())
        rider->tempImmortal = true;
    if (UIManager* screens = Screens()) {
        if (screens->winUI)
            screens->winUI->SetActive(true);
        if (screens->ingameUI)
            screens->ingameUI->SetActive(false);
    }
    if (VibrationManager* vibration = world().Singleton<VibrationManager>())
        vibration->VibrateNope();
}

Routine GameController::OnWin() {
    Store& store = world().store();
    const int cycle = store.Has(PrefsKeys::cycle) ? store.Get(PrefsKeys::cycle) : 0;
    // With 40 coins picked up in cycle 2 the player earns 2 * 40 + 100 + 100 * 2 = 380. A missing
    // cycle counts as 0.
    const int earned =
        Saturated(int64_t{kCoinsPerPickup} * coinsCollected + kLevelReward + int64_t{kCycleReward} * cycle);
    // Kept in the field because MultiplyEarnedCoins starts from this amount.
    coinsTotalCollected = earned;
    if (auto* analytics = Analytics::AnalyticsManager::Instance(world()))
        analytics->SendLevelFinish();

    UIManager* screens = Screens();
    if (screens && screens->coinsCollectedWin)
        screens->coinsCollectedWin->text = "+" + std::to_string(earned);
    // A player who owns no coins yet sees the plain amount, never the short form.
    std::string total;
    // With 900 coins owned and 380 earned, 1280 is stored and "1.3k" is shown. Only the text is
    // rounded, never the stored count.
    if (store.Has(PrefsKeys::coins)) {
        const int owned = Saturated(int64_t{store.Get(PrefsKeys::coins)} + earned);
        total = ShortCoinForm(owned);
        store.Set(PrefsKeys::coins, owned);
    } else {
        total = std::to_string(earned);
        store.Set(PrefsKeys::coins, earned);
    }
    if (screens && screens->coinsTotalWin)
        screens->coinsTotalWin->text = total;
    store.Flush(); // leaving during the sequence keeps the coins

    SwingCamera();
    if (LaneRunner* rider = laneRunner.get())
        rider->tempImmortal = true;
    co_await Wait::GameSeconds(kWinEffectSeconds);

    if (LaneRunner* rider = laneRunner.get()) {
        if (rider->WinParticle)
            rider->WinParticle->SetActive(true);
        rider->tempImmortal = true;
    }
}

// Two tweens of equal length run on the camera together, one along the path and one for the final
// angle. Without a rider the look-at point falls back to the camera's own position and both still
// run. Without a main camera only the swing is skipped, and OnWin carries on.
void GameController::SwingCamera() {
    Camera* camera = Camera::Main(world());
    if (!camera)
        return;
    Transform& view = camera->transform();
    TweenSystem& tweens = world().System<TweenSystem>();
    // It looks at where the rider is now, a fixed point; the turn started after it has the last word.
    const glm::vec3 riderNow = laneRunner ? laneRunner->transform().position() : view.position();
    tweens.LocalPath(view, kWinCameraPath, kCameraSwingSeconds, kWinCameraPathSamples).SetLookAt(riderNow);
    // The z of the rotation quaternion (between -1 and 1) goes in as degrees.
    const float roll = view.rotation().z;
    tweens.RotateToEuler(view, glm::vec3(kWinCameraPitch, kWinCameraYaw, roll), kCameraSwingSeconds);
}

// Must follow OnWin, which has already stored the single amount. That is why only half of the new
// amount is added: with a multiplier of 2, 380 becomes 760, and the 380 added here brings the
// stored gain to 760. A second call would multiply the 760 again, as the field keeps the new
// amount.
void GameController::MultiplyEarnedCoins(int multiplier) {
    coinsTotalCollected = Saturated(int64_t{coinsTotalCollected} * multiplier);
    UIManager* screens = Screens();
    if (screens && screens->coinsCollectedWin)
        screens->coinsCollectedWin->text = "+" + std::to_string(coinsTotalCollected);
    Store& store = world().store();
    // OnWin has written the coins key by this point, so the sum starts from a total that already
    // includes the win.
    const int owned = Saturated(int64_t{store.Get(PrefsKeys::coins)} + coinsTotalCollected / 2);
    if (screens && screens->coinsTotalWin)
        screens->coinsTotalWin->text = ShortCoinForm(owned);
    store.Set(PrefsKeys::coins, owned);
    // Written out at once, as in OnWin, so leaving from the win screen keeps the reward.
    store.Flush();
}

// A scene without an ad manager goes straight to the win screen.
void GameController::ShowInterstitialAd() {
    if (AdMobManager* ads = world().Singleton<AdMobManager>())
        ads->ShowInterstitialAd();
}

} // namespace lr
