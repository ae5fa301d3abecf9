#include "level/SceneLoader.h"

#include "level/PrefsKeys.h"
#include "platform/core/World.h"

#include <charconv>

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

std::optional<int> SceneLoader::LevelOfScene(std::string_view sceneName) {
    constexpr std::string_view prefix = "Level";
    if (!sceneName.starts_with(prefix))
        return std::nullopt;
    std::string_view digits = sceneName.substr(prefix.size());
    int level = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || level < 1 ||
        level > kLevelsInCycle || LevelSceneName(level) != sceneName)
        return std::nullopt;
    return level;
}

void SceneLoader::LoadNextLevel() {
    Store& store = world().store();
    int next = 2;
    if (store.Has(PrefsKeys::level)) {
        int current = store.Get(PrefsKeys::level);
        if (current < 1 || current > kLevelsInCycle) {
            // Launch put the player on Level1 in place of a bad stored level; moving on from that value would
            // replay a level, count a cycle never ridden or ask for a scene that does not exist.
            const std::string& playing = world().activeSceneName();
            std::optional<int> level = LevelOfScene(playing);
            world().log().Write("Stored level " + std::to_string(current) + " is not a level from 1 to " +
                                std::to_string(kLevelsInCycle) + "; moving on from " +
                                (level ? playing : std::string("the start of the chain")));
            current = level.value_or(0);
        }
        next = PrefsKeys::OneMore(current);
        if (next > kLevelsInCycle) {
            store.Set(PrefsKeys::cycle,
                      store.Has(PrefsKeys::cycle) ? PrefsKeys::OneMore(store.Get(PrefsKeys::cycle)) : 1);
            next = 1;
        }
    }
    store.Set(PrefsKeys::level, next);
    store.Flush();
    world().LoadScene(LevelSceneName(next));
    world().log().Write("load level" + std::to_string(store.Get(PrefsKeys::level)));
}

} // namespace lr
