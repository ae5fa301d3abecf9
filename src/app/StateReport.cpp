#include "app/StateReport.h"

#include "platform/core/World.h"

namespace lr {

nlohmann::json DescribeState(World& world) {
    const GameClock& clock = world.clock();
    nlohmann::json state;
    state["scene"] = world.activeSceneName();
    state["frame"] = clock.frame() + 1; // frames run
    state["gameTime"] = clock.time();
    state["realTime"] = clock.realTime();
    state["timeScale"] = clock.timeScale();
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : world.store().values())
        store[key] = value;
    state["store"] = store;
    state["screens"] = nlohmann::json::array();
    return state;
}

} // namespace lr
