#pragma once

namespace lr {

class World;

// "StartScreen": the runner demo's title screen. The main action (Space, Enter or a tap) goes on to "RunnerDemo";
// a control picks which runner to play. It is also where a runner round goes when it has nowhere else to go.
class StartScreenScene {
public:
    static constexpr const char* kName = "StartScreen";
    static void Build(World& world);
};

} // namespace lr
