#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace lr {

class AutoplayBot;
class World;

// The JSON summary of a run that --state writes: the scene, time, the stored values and what the screen shows,
// and what the bot won when it played.
nlohmann::json DescribeState(World& world, const AutoplayBot* bot = nullptr);

// Writes that summary to `file` as --state does, through an atomic replacement (a kill leaves the old summary or
// the new). Empty when done, otherwise the reason.
std::string WriteState(World& world, const std::filesystem::path& file, const AutoplayBot* bot = nullptr);

} // namespace lr
