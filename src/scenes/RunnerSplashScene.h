#pragma once

namespace lr {

class World;

// "RunnerSplash": the runner demo's splash, which fades in, stays three seconds and goes on to "StartScreen".
class RunnerSplashScene {
public:
    static constexpr const char* kName = "RunnerSplash";
    static void Build(World& world);
};

} // namespace lr
