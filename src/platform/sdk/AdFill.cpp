/*
 * Turns an AdFill into its option text and back through one table, so both directions agree;
 * matching is exact and case-sensitive, and a value missing from the table is named "fill".
 */
#include "platform/sdk/AdFill.h"

#include <array>
#include <utility>

namespace lr {

namespace {
constexpr std::array<std::pair<AdFill, const char*>, 4> kNames{{
    {AdFill::Fill, "fill"},
    {AdFill::NoFill, "nofill"},
    {AdFill::Fail, "fail"},
    {AdFill::Slow, "slow"},
}};
} // namespace

std::optional<AdFill> ParseAdFill(std::string_view text) {
    for (const auto& [fill, name] : kNames) {
        if (text == name)
            return fill;
    }
    return std::nullopt;
}

const char* AdFillName(AdFill fill) {
    for (const auto& [each, name] : kNames) {
        if (each == fill)
            return name;
    }
    return "fill";
}

} // namespace lr
