/*
 * Turns the live world into a ScreenView by reading panels, hearts, buttons and the renderers that
 * are visible. Look settles which screen is up first, because that decides whether the buttons and
 * the road are read at all. The road part walks cached lists of cars, bombs and pickups, which
 * FindRoadThings refills when the world's count of made objects differs from the stored one. Boxes
 * are measured anew on every look, so only the choice of objects is carried over, never their
 * positions.
 */
#include "autoplay/ScreenReader.h"

#include "enemy/Bomb.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySpawner.h"
#include "level/GameController.h"
#include "level/SceneLoader.h"
#include "level/UIManager.h"
#include "platform/core/World.h"
#include "platform/media/Camera.h"
#include "platform/media/LevelTheme.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/sdk/AdsSdk.h"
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
// not part of it), or its sprites as well (a pickup drawn as sprites).
enum class Look { Meshes, MeshesAndSprites };

// `any` tells whether `box` holds a real box yet: the first visible renderer replaces the default
// box, and later ones widen it. Spans 1..2 and 4..5 on one axis give 1..5.
template <class R> void Add(const GameObject& object, MeshBounds& box, bool& any) {
    for (const R* renderer : object.GetComponents<R>()) {
        if (!renderer->visible())
            continue;
        const MeshBounds drawn = renderer->bounds();
        box = any ? MeshBounds{glm::min(box.min, drawn.min), glm::max(box.max, drawn.max)} : drawn;
        any = true;
    }
}

// Walks the tree depth first. An inactive object or one with the skipped tag ends the walk there,
// so its children are left out with it; a null `skipTag` skips nothing.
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

// The order decides when several panels are active together: the first match wins, so a pause
// panel over an active in-game panel reads as Paused. The in-game panel therefore has to stay
// last.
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
    // The number must fit an int and run to the end of the text: "+212" gives 212, while "+21x"
    // stops early and gives nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return coins;
}

template <class T> std::vector<Ref<GameObject>> ObjectsOf(World& world) {
    std::vector<Ref<GameObject>> objects;
    for (T* thing : world.FindAll<T>())
        objects.emplace_back(&thing->gameObject());
    return objects;
}

} // namespace

ScreenView ScreenReader::Look() {
    ScreenView view;
    const std::optional<int> level = SceneLoader::LevelOfScene(_world.activeSceneName());
    // Outside a level scene the view keeps its defaults, with screen None and level 0.
    if (!level)
        return view;
    view.level = *level;
    // Must come before the button and road steps below, as both test `view.screen`.
    LookAtScreens(view);
    if (const AdsSdk* ads = _world.FindSystem<AdsSdk>())
        view.adShown = ads->shownAd() != nullptr;
    if (const UISystem* ui = _world.FindSystem<UISystem>()) {
        view.windowSize = ui->windowSize();
        // While riding there is nothing to press (the pause control is never pressed), unless an ad covers it all.
        if (view.screen != ScreenView::Screen::Riding || view.adShown)
            view.buttons = ui->PressableButtonNames();
    }
    if (view.screen == ScreenView::Screen::Riding)
        LookAtRoad(view);
    return view;
}

void ScreenReader::LookAtScreens(ScreenView& view) {
    UIManager* screens = _world.Singleton<UIManager>();
    if (!screens)
        return;
    view.screen = ScreenUp(*screens);
    view.maxHearts = static_cast<int>(screens->heartImages.size());
    // An empty slot or a disabled image counts as a lost heart, yet still counts towards
    // `maxHearts`.
    view.hearts = static_cast<int>(std::count_if(screens->heartImages.begin(), screens->heartImages.end(),
                                                 [](const Ref<Image>& heart) { return heart && heart->enabled(); }));
    view.enemyDefeatShown = std::any_of(screens->hitPhrases.begin(), screens->hitPhrases.end(), Shown);
    if (view.screen == ScreenView::Screen::Won)
        view.earnedCoins = EarnedCoins(screens->coinsCollectedWin);
}

// Rebuilds all four lists together and then stores the count they belong to. Cars are listed by
// their model object, and one without a model is left out until the next rebuild.
void ScreenReader::FindRoadThings() {
    _cars.clear();
    for (const SpawnedCar* car : _world.FindAll<SpawnedCar>()) {
        if (car->GameModel)
            _cars.push_back(car->GameModel);
    }
    _bombs = ObjectsOf<Bomb>(_world);
    _coins = ObjectsOf<Coin>(_world);
    _heals = ObjectsOf<Heal>(_world);
    _objectsMade = _world.objectsMade();
}

void ScreenReader::LookAtRoad(ScreenView& view) {
    GameController* controller = _world.Singleton<GameController>();
    LaneRunner* rider = controller ? controller->laneRunner.get() : nullptr;
    if (!rider)
        return;
    view.roadLeft = rider->LeftEdgeBorder;
    view.roadRight = rider->RightEdgeBorder;
    // Without a `characterObject` the rider counts as shown; with one, it must be active, or
    // `view.rider` stays empty.
    if (!rider->characterObject || rider->characterObject->activeInHierarchy()) {
        view.rider = Drawn(rider->gameObject(), Look::Meshes, "Shield");
        if (view.rider) {
            // Where the bike stands on the road: a lean tips the drawn body to one side of it.
            const glm::vec3 bike = rider->transform().position();
            view.rider->centre.x = bike.x;
            view.rider->centre.z = bike.z;
        }
    }

    EnemySpawner* spawner = _world.Singleton<EnemySpawner>();
    if (GameObject* root = spawner ? spawner->currentEnemy.get() : nullptr) {
        const Enemy* enemy = root->GetComponentInChildren<Enemy>();
        std::optional<ScreenView::Thing> body = Drawn(*root);
        if (enemy && body) {
            ScreenView::Enemy seen;
            seen.body = *body;
            // The warning and the targeting are read off the marker only while it is visible;
            // otherwise both stay false. Enemy sets the marker's colour from the same constant, so
            // the exact comparison holds.
            if (const SpriteRenderer* marker = enemy->targetImage.get(); marker && marker->visible()) {
                seen.bombWarning = marker->sprite == enemy->bomb;
                seen.targeted = marker->color == Enemy::kMarkerGreen;
            }
            view.enemy = seen;
        }
    }

    // The stored count starts at the largest uint64_t, which makes the first look at the road fill
    // the lists.
    if (_world.objectsMade() != _objectsMade)
        FindRoadThings();
    const float riderZ = rider->transform().position().z;
    float sightAhead = kSightAhead;
    const LevelTheme* theme = _world.FindFirst<LevelTheme>(true);
    if (const Camera* camera = Camera::Main(_world); theme && camera)
        sightAhead = camera->transform().position().z + theme->fogEnd - riderZ;
    // `enum Look` is spelled out because the member function Look hides the type's name here.
    auto look = [&](std::vector<Ref<GameObject>>& objects, std::vector<ScreenView::Thing>& seen, enum Look how) {
        // Drops handles whose object is gone from the cached list itself, before the loop
        // dereferences them. Removals need no rebuild for this reason.
        std::erase_if(objects, [](const Ref<GameObject>& object) { return !object; });
        for (const Ref<GameObject>& object : objects) {
            const float ahead = object->transform().position().z - riderZ;
            // Tested on the object's own position, not its drawn box, and before Drawn, so the
            // tree walk is spent only on objects in sight. At 15 behind an object is still kept;
            // at 15.5 it is passed over for this look but stays in the list.
            if (ahead < -kSightBehind || ahead > sightAhead)
                continue;
            if (std::optional<ScreenView::Thing> thing = Drawn(*object, how))
                seen.push_back(*thing);
        }
    };
    look(_cars, view.cars, Look::Meshes);
    look(_bombs, view.bombs, Look::Meshes);
    look(_coins, view.coins, Look::Meshes);
    look(_heals, view.heals, Look::MeshesAndSprites);
}

} // namespace lr
