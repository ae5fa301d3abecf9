// Fuzzes the replay reader: any bytes give a replay or one short, printable message naming the line, never a
// crash; a replay it accepts can be written and reads back the same.
#include "platform/core/ReplayFile.h"
#include "scenes/SceneCatalog.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const lr::ReplayNames names = lr::GameReplayNames();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<lr::Replay> replay = lr::ReplayFile::Parse(text, names, &error);
    if (!replay) {
        if (error.empty() || error.size() > 400)
            std::abort();
        for (const char c : error)
            if (c < 0x20 || c > 0x7e)
                std::abort();
        return 0;
    }
    if (!lr::ReplayFile::Check(*replay, &error))
        std::abort();
    const std::optional<lr::Replay> back = lr::ReplayFile::Parse(lr::ReplayFile::Format(*replay), names, &error);
    if (!back || !(*back == *replay))
        std::abort();
    return 0;
}
