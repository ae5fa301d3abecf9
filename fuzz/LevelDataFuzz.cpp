// Fuzzes the level file reader: any bytes give twelve checked levels or one printable message on one line, never
// a crash; what it accepts holds the values the level scenes rely on.
#include "scenes/LevelData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Usable(float value) {
    return std::isfinite(value) && (value == 0.0f || std::isnormal(value));
}

// The game's own tuning, which the levels are checked against.
const lr::GameTuning& Tuning() {
    static const lr::GameTuning tuning = [] {
        std::string error;
        std::optional<lr::GameTuning> loaded = lr::GameTuning::LoadGameFile(&error);
        if (!loaded)
            std::abort();
        return *loaded;
    }();
    return tuning;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<lr::LevelData> levels = lr::LevelData::Parse(text, "levels.json", Tuning(), &error);
    if (!levels) {
        if (!error.starts_with("levels.json: ") || error.size() > 600)
            std::abort();
        for (const char c : error)
            if (c < 0x20 || c > 0x7e)
                std::abort();
        return 0;
    }
    if (levels->levels().size() != 12)
        std::abort();
    for (const lr::ChunkKind& kind : levels->chunkKinds()) {
        if (!Usable(kind.length) || !Usable(kind.hillHeight) || kind.length < lr::LevelData::kMinChunkLength ||
            kind.length < Tuning().fog.end)
            std::abort();
    }
    for (const lr::LevelSettings& level : levels->levels()) {
        if (!(level.minSpeed > 0.0f) || !(level.maxSpeed > level.minSpeed) || !(level.carSpeed > 0.0f) ||
            !Usable(level.minSpeed) || !Usable(level.maxSpeed) || !Usable(level.carSpeed))
            std::abort();
        if (level.minCarsOnSpline > level.maxCarsOnSpline || level.chunkKinds.empty())
            std::abort();
        for (const std::string& name : level.chunkKinds)
            if (!levels->chunkKind(name))
                std::abort();
    }
    return 0;
}
