#pragma once

namespace lr {

class LevelData;
class World;

// "TreadmillDemo": the two other ways to ride a road. A rider circles a three-block treadmill that never moves
// forward, and beside it a test rider rides the chunk road of the first level, whose chunks carry no traffic. The
// camera follows one of them; the main action switches.
class TreadmillDemoScene {
public:
    static constexpr const char* kName = "TreadmillDemo";
    static constexpr float kBlockLength = 100.0f;
    static void Build(World& world, const LevelData& levels);
};

} // namespace lr
