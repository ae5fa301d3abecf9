#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lr {

// Text from a file or the command line, made safe to show in a message: in double quotes, printable ASCII kept,
// `"` and `\` escaped with a backslash, every other byte written as \xNN (so no escape sequence reaches a
// terminal), and cut after `maxBytes` with the full length given ("abc"... (3000000 bytes)).
std::string Quote(std::string_view text, size_t maxBytes = 40);

// The same escaping and cutting without the quotes, for a message that itself quotes input (a parser's own).
std::string Escape(std::string_view text, size_t maxBytes);

} // namespace lr
