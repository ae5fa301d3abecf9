// Fuzzes the stored settings' reader: any bytes give good values and one message per problem, never a crash, and
// what the reader keeps is written and read back without a problem.
#include "platform/core/Store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Printable(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int, std::less<>> values;
    const std::vector<std::string> problems = lr::Store::Parse(text, values);
    for (const std::string& problem : problems) {
        if (!problem.starts_with("line ") || problem.size() > 300 || !Printable(problem))
            std::abort();
    }
    for (const auto& [key, value] : values) {
        if (!lr::Store::IsValidKey(key))
            std::abort();
    }
    std::map<std::string, int, std::less<>> again;
    if (!lr::Store::Parse(lr::Store::Serialize(values), again).empty() || again != values)
        std::abort();
    return 0;
}
