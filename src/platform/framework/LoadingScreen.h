#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace lr {

class Image;
class SceneLoad;

// Loads a scene by name behind a short loading screen: a dark screen with a caption and a filling bar, kept across
// the scene change, that starts the scene's asynchronous load and stays up until the scene is in and the screen
// has shown for at least kMinimumSeconds of real time. It then removes itself.
class LoadingScreen : public Behaviour {
public:
    static constexpr float kMinimumSeconds = 0.5f;
    static constexpr int kSortOrder = 1000; // above every scene's canvases

    // Shows the loading screen and starts loading `sceneName`. A name that cannot be loaded leaves the current
    // scene as it is and says so in the log, as does a second request while a load is under way. Returns whether
    // the load started.
    static bool Load(World& world, std::string_view sceneName);

    const std::string& sceneName() const { return _sceneName; }
    // Whether the scene asked for has replaced the previous one.
    bool loaded() const;

protected:
    void OnFrame() override;

private:
    std::string _sceneName;
    std::shared_ptr<const SceneLoad> _load;
    double _shownAt = 0; // real seconds
    Ref<Image> _bar;
};

} // namespace lr
