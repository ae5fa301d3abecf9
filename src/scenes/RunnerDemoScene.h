#pragma once

namespace lr {

class World;

// "RunnerDemo": a small runner game on the runner module. A character runs down a tree-lined track toward the
// camera while barriers, coin arcs and speed orbs come at it from pools; the main action jumps. Three lives, a
// level speed that rises over the first minute, the score and the high score; the round goes back to
// "StartScreen" after the game over.
class RunnerDemoScene {
public:
    static constexpr const char* kName = "RunnerDemo";
    static void Build(World& world);
};

} // namespace lr
