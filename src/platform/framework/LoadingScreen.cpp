/*
 * Builds the loading screen in code and keeps it up until the requested scene is in. Load turns
 * down bad requests, creates the canvas with its cover, caption and bar, and then starts the
 * asynchronous load; from there OnFrame fills the bar and finally destroys the screen.
 */
#include "platform/framework/LoadingScreen.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

#include <algorithm>

namespace lr {

bool LoadingScreen::Load(World& world, std::string_view sceneName) {
    const std::string name(sceneName);
    if (!world.CanLoadScene(name)) {
        world.log().Write("LoadingScreen: no scene named \"" + name + "\"; staying on " + world.activeSceneName());
        return false;
    }
    // The screen itself marks a load under way, so a request is also refused while a finished load
    // is waiting out its minimum time.
    if (LoadingScreen* running = world.FindFirst<LoadingScreen>()) {
        world.log().Write("LoadingScreen: already loading " + running->sceneName() + "; " + name + " is not loaded");
        return false;
    }

    GameObject* root = world.CreateObject("LoadingScreen");
    // Without this the screen would go away with the old scene, and nothing would cover the
    // change.
    world.KeepAcrossScenes(*root);
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;
    GameObject* cover = world.CreateObject("Cover", &root->transform());
    cover->AddComponent<UIRect>(UIRect::Stretched());
    cover->AddComponent<Image>("", glm::vec4(0.04f, 0.05f, 0.09f, 1.0f));
    GameObject* caption = world.CreateObject("Caption", &root->transform());
    caption->AddComponent<UIRect>(UIRect({0.5f, 0.45f}, {0, 0}, {400, 60}));
    caption->AddComponent<Text>("LOADING", 40.0f);
    GameObject* track = world.CreateObject("BarTrack", &root->transform());
    track->AddComponent<UIRect>(UIRect({0.5f, 0.52f}, {0, 0}, {300, 16}));
    track->AddComponent<Image>("", glm::vec4(0.2f, 0.22f, 0.28f, 1.0f));
    GameObject* fill = world.CreateObject("BarFill", &track->transform());
    fill->AddComponent<UIRect>(UIRect::Stretched());
    auto* bar = fill->AddComponent<Image>("", glm::vec4(1.0f, 0.8f, 0.15f, 1.0f));
    bar->SetFillAmount(0.0f);

    auto* screen = root->AddComponent<LoadingScreen>();
    screen->_sceneName = name;
    screen->_shownAt = world.clock().realTime();
    screen->_bar = bar;
    screen->_load = world.LoadSceneAsync(name);
    return true;
}

bool LoadingScreen::loaded() const {
    return _load && _load->isDone();
}

void LoadingScreen::OnFrame() {
    // Real time keeps the bar moving when game time is stopped.
    const float shown = static_cast<float>(world().clock().realTime() - _shownAt);
    // The bar follows the minimum time: 0.2 of 0.5 seconds gives 0.4. It holds at 0.9 until the
    // scene is in, so a full bar means a finished load.
    if (Image* bar = _bar.get())
        bar->SetFillAmount(std::min(shown / kMinimumSeconds, loaded() ? 1.0f : 0.9f));
    // Destroys the root object, which takes the cover, caption and bar below it along.
    if (loaded() && shown >= kMinimumSeconds)
        world().Destroy(&gameObject());
}

} // namespace lr
