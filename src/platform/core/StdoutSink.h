#pragma once

#include "platform/core/LogSink.h"

namespace lr {

// Writes each line to standard output and flushes it, so nothing is lost when the process is killed.
class StdoutSink : public LogSink {
public:
    void Write(std::string_view line) override;
};

} // namespace lr
