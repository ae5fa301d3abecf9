#include "level/SceneLoader.h"

#include "level/PrefsKeys.h"
#include "platform/core/World.h"

namespace lr {

std::string SceneLoader::LevelSceneName(int level) {
    return "Level" + std::to_string(level);
}

void SceneLoader::OnSceneStart() {
    world().KeepAcrossScenes(gameObject());
    StartRoutine("StartDelay", StartDelay());
}

Routine SceneLoader::StartDelay() {
    co_await Wait::GameSeconds(0); // resumes in a later frame
    Store& store = world().store();
    if (!store.Has(PrefsKeys::level)) {
        world().LoadSceneAsync(LevelSceneName(1));
        co_return;
    }
    std::string scene = LevelSceneName(store.Get(PrefsKeys::level));
    if (world().CanLoadScene(scene)) {
        world().LoadSceneAsync(scene);
        co_return;
    }
    // A bad stored level would otherwise leave the player on the boot scene for good. The stored value stays
    // until the next level is won.
    world().log().Write("Stored level " + std::to_string(store.Get(PrefsKeys::level)) + " has no scene " + scene +
                        "; loading " + LevelSceneName(1));
    world().LoadSceneAsync(LevelSceneName(1));
}

void SceneLoader::LoadNextLevel() {
    Store& store = world().store();
    int next = 2;
    if (store.Has(PrefsKeys::level)) {
        next = store.Get(PrefsKeys::level) + 1;
        if (next > kLevelsInCycle) {
            store.Set(PrefsKeys::cycle, store.Has(PrefsKeys::cycle) ? store.Get(PrefsKeys::cycle) + 1 : 1);
            next = 1;
        }
    }
    store.Set(PrefsKeys::level, next);
    store.Flush();
    world().LoadScene(LevelSceneName(next));
    world().log().Write("load level" + std::to_string(store.Get(PrefsKeys::level)));
}

} // namespace lr
