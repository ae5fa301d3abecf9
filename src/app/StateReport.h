#pragma once

#include <nlohmann/json.hpp>

namespace lr {

class World;

// The JSON summary of a run that --state writes: the scene, time, the stored values and what the screen shows.
nlohmann::json DescribeState(World& world);

} // namespace lr
