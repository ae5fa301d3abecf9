#include "platform/core/Quote.h"

#include <cstdio>

namespace lr {

std::string Quote(std::string_view text, size_t maxBytes) {
    std::string quoted = "\"";
    for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            quoted += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            quoted += escaped;
        }
    }
    quoted += '"';
    if (text.size() > maxBytes)
        quoted += "... (" + std::to_string(text.size()) + " bytes)";
    return quoted;
}

} // namespace lr
