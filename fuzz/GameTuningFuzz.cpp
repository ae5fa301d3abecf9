// Fuzzes the tuning file reader: any bytes give checked tuning or one printable message on one line, never a crash;
// what it accepts holds the values the level scenes rely on.
#include "scenes/GameTuning.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Zero needs its own test because isnormal is false for it. NaN, infinities and subnormals such as
// 1e-40 fail.
bool Usable(float value) {
    return std::isfinite(value) && (value == 0.0f || std::isnormal(value));
}

bool Usable(glm::vec3 value) {
    return Usable(value.x) && Usable(value.y) && Usable(value.z);
}

} // namespace

// An abort is what the fuzzer records as a finding; returning 0 means the input was handled,
// whether it was accepted or refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<lr::GameTuning> tuning = lr::GameTuning::Parse(text, "tuning.json", &error);
    if (!tuning) {
        if (!error.starts_with("tuning.json: ") || error.size() > 600)
            std::abort();
        // Bytes of 0x80 and up are caught whether char is signed or not: they are either negative,
        // so below 0x20, or above 0x7e. A line break fails too, which keeps the message on one
        // line.
        for (const char c : error)
            if (c < 0x20 || c > 0x7e)
                std::abort();
        return 0;
    }
    const lr::GameTuning::Rider& rider = tuning->rider;
    // Written as !(a < b), a test also aborts on NaN, since any ordered comparison with NaN is
    // false. The start may lie exactly on a border.
    if (!(rider.leftEdgeBorder < rider.rightEdgeBorder) || rider.startX < rider.leftEdgeBorder ||
        rider.startX > rider.rightEdgeBorder || !(rider.horizontalSpeed > 0.0f) || rider.maxHealth < 1 ||
        rider.maxHealth > lr::GameTuning::kMostHearts)
        std::abort();
    const lr::GameTuning::Camera& camera = tuning->camera;
    if (!Usable(camera.offset) || !(camera.fieldOfView > 0.0f) || camera.maxFieldOfView < camera.fieldOfView ||
        !(camera.far > 0.0f))
        std::abort();
    const lr::GameTuning::Enemies& enemies = tuning->enemies;
    if (!Usable(enemies.damageZone) || !(enemies.damageZone.x > 0.0f) || !(enemies.bombMass > 0.0f) ||
        !(enemies.mass > 0.0f))
        std::abort();
    const lr::GameTuning::Pickups& pickups = tuning->pickups;
    // The spacing must be strictly greater than a group's length; equal values abort.
    if (pickups.coinChance < 0 || pickups.coinChance > 100 || pickups.healChance < 0 || pickups.healChance > 100 ||
        !(pickups.coinGroupSpacing > pickups.CoinGroupLength()))
        std::abort();
    if (!(tuning->fog.end > tuning->fog.start))
        std::abort();
    return 0;
}
