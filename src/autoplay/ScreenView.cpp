#include "autoplay/ScreenView.h"

#include "enemy/Bomb.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySpawner.h"
#include "level/GameController.h"
#include "level/SceneLoader.h"
#include "level/UIManager.h"
#include "platform/core/World.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/Coin.h"
#include "player/Heal.h"
#include "player/LaneRunner.h"
#include "road/SpawnedCar.h"

#include <algorithm>
#include <charconv>

namespace lr {

namespace {

bool Shown(const Ref<GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

// Which of an object's pictures make up its body: its meshes alone (a marker or a heart row floating over it is
// not part of it), or its sprites as well (a pickup drawn as a sprite).
enum class Look { Meshes, MeshesAndSprites };

template <class R> void Add(const GameObject& object, MeshBounds& box, bool& any) {
    for (const R* renderer : object.GetComponents<R>()) {
        if (!renderer->visible())
            continue;
        const MeshBounds drawn = renderer->bounds();
        box = any ? MeshBounds{glm::min(box.min, drawn.min), glm::max(box.max, drawn.max)} : drawn;
        any = true;
    }
}

void Collect(const GameObject& object, Look look, const char* skipTag, MeshBounds& box, bool& any) {
    if (!object.activeInHierarchy() || (skipTag && object.tag() == skipTag))
        return;
    Add<MeshRenderer>(object, box, any);
    if (look == Look::MeshesAndSprites)
        Add<SpriteRenderer>(object, box, any);
    for (const Transform* child : object.transform().children())
        Collect(child->gameObject(), look, skipTag, box, any);
}

// The box round what is drawn of `root` and below it, leaving out the subtree tagged `skipTag`; nothing when none
// of it is drawn.
std::optional<ScreenView::Thing> Drawn(GameObject& root, Look look = Look::Meshes, const char* skipTag = nullptr) {
    MeshBounds box;
    bool any = false;
    Collect(root, look, skipTag, box, any);
    if (!any)
        return std::nullopt;
    ScreenView::Thing thing;
    thing.object = &root;
    thing.centre = box.center();
    thing.halfSize = box.size() * 0.5f;
    return thing;
}

ScreenView::Screen ScreenUp(const UIManager& screens) {
    using Screen = ScreenView::Screen;
    if (Shown(screens.gameOverUI))
        return Screen::GameOver;
    if (Shown(screens.winUI))
        return Screen::Won;
    if (Shown(screens.pauseUI))
        return Screen::Paused;
    if (Shown(screens.startMenuUI))
        return Screen::Start;
    if (Shown(screens.ingameUI))
        return Screen::Riding;
    return Screen::None;
}

// "+212" as the win screen writes the earned coins.
std::optional<int> EarnedCoins(const Ref<Text>& label) {
    if (!label || label->text.size() < 2 || label->text[0] != '+')
        return std::nullopt;
    const std::string& text = label->text;
    int coins = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), coins);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return coins;
}

void LookAtScreens(World& world, ScreenView& view) {
    UIManager* screens = world.Singleton<UIManager>();
    if (!screens)
        return;
    view.screen = ScreenUp(*screens);
    view.maxHearts = static_cast<int>(screens->heartImages.size());
    view.hearts = static_cast<int>(std::count_if(screens->heartImages.begin(), screens->heartImages.end(),
                                                 [](const Ref<Image>& heart) { return heart && heart->enabled(); }));
    view.enemyDefeatShown = std::any_of(screens->hitPhrases.begin(), screens->hitPhrases.end(), Shown);
    if (view.screen == ScreenView::Screen::Won)
        view.earnedCoins = EarnedCoins(screens->coinsCollectedWin);
}

void LookAtRoad(World& world, ScreenView& view) {
    GameController* controller = world.Singleton<GameController>();
    if (LaneRunner* rider = controller ? controller->laneRunner.get() : nullptr) {
        view.roadLeft = rider->LeftEdgeBorder;
        view.roadRight = rider->RightEdgeBorder;
        if (!rider->characterObject || rider->characterObject->activeInHierarchy())
            view.rider = Drawn(rider->gameObject(), Look::Meshes, "Shield");
    }

    EnemySpawner* spawner = world.Singleton<EnemySpawner>();
    if (GameObject* root = spawner ? spawner->currentEnemy.get() : nullptr) {
        const Enemy* enemy = root->GetComponentInChildren<Enemy>();
        std::optional<ScreenView::Thing> body = Drawn(*root);
        if (enemy && body) {
            ScreenView::Enemy seen;
            seen.body = *body;
            if (const SpriteRenderer* marker = enemy->targetImage.get(); marker && marker->visible()) {
                seen.bombWarning = marker->sprite == enemy->bomb;
                seen.targeted = marker->color == Enemy::kMarkerGreen;
            }
            view.enemy = seen;
        }
    }

    for (const SpawnedCar* car : world.FindAll<SpawnedCar>()) {
        if (GameObject* body = car->GameModel.get()) {
            if (std::optional<ScreenView::Thing> seen = Drawn(*body))
                view.cars.push_back(*seen);
        }
    }
    for (Bomb* bomb : world.FindAll<Bomb>()) {
        if (std::optional<ScreenView::Thing> seen = Drawn(bomb->gameObject()))
            view.bombs.push_back(*seen);
    }
    for (Coin* coin : world.FindAll<Coin>()) {
        if (std::optional<ScreenView::Thing> seen = Drawn(coin->gameObject()))
            view.coins.push_back(*seen);
    }
    for (Heal* heal : world.FindAll<Heal>()) {
        if (std::optional<ScreenView::Thing> seen = Drawn(heal->gameObject(), Look::MeshesAndSprites))
            view.heals.push_back(*seen);
    }
}

} // namespace

bool ScreenView::Shows(std::string_view button) const {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

ScreenView ScreenView::Look(World& world) {
    ScreenView view;
    const std::optional<int> level = SceneLoader::LevelOfScene(world.activeSceneName());
    if (!level)
        return view;
    view.level = *level;
    if (const UISystem* ui = world.FindSystem<UISystem>()) {
        view.windowSize = ui->windowSize();
        view.buttons = ui->PressableButtonNames();
    }
    LookAtScreens(world, view);
    if (view.screen == Screen::Riding)
        LookAtRoad(world, view);
    return view;
}

} // namespace lr
