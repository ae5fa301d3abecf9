/*
 * Prints by length, since a string_view need not end in a null.
 */
#include "platform/core/StdoutSink.h"

#include <cstdio>

namespace lr {

void StdoutSink::Write(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace lr
