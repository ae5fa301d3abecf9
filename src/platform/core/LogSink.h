#pragma once

#include <string_view>

namespace lr {

// Receives every line written to a Log. A line carries no trailing newline.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
};

} // namespace lr
