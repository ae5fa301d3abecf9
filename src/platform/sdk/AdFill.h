#pragma once

#include <optional>
#include <string_view>

namespace lr {

// How the simulated ad service answers the game's requests (the --ads option).
enum class AdFill {
    Fill,   // every request is filled after a short delay
    NoFill, // every request fails: the service has no ad to give
    Fail,   // every request fails: the service cannot be reached
    Slow,   // every request is filled, but only after several seconds
};

// "fill", "nofill", "fail" or "slow"; nothing for any other text.
std::optional<AdFill> ParseAdFill(std::string_view text);
const char* AdFillName(AdFill fill);

} // namespace lr
