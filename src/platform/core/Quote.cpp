/*
 * Turns arbitrary bytes into printable ASCII, with one loop serving both the quoted and the
 * unquoted form.
 */
#include "platform/core/Quote.h"

#include <cstdio>

namespace lr {

namespace {

std::string Escaped(std::string_view text, size_t maxBytes, bool quoted) {
    std::string out = quoted ? "\"" : "";
    // maxBytes counts input bytes, not output: one newline byte becomes the four characters \x0a.
    for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
        // Unsigned, so that byte 0xE9 gives \xe9; a negative char would widen to a negative int
        // and print more digits.
        const auto c = static_cast<unsigned char>(text[i]);
        if (quoted && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    if (quoted)
        out += '"';
    if (text.size() > maxBytes)
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace

std::string Quote(std::string_view text, size_t maxBytes) {
    return Escaped(text, maxBytes, true);
}

std::string Escape(std::string_view text, size_t maxBytes) {
    return Escaped(text, maxBytes, false);
}

} // namespace lr
