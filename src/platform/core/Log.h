#pragma once

#include "platform/core/LogSink.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lr {

// The game's log: plain text lines handed to every sink in the order the sinks were added. Lines carry no
// timestamps or other run-dependent text, so a run and its replay produce byte-identical logs.
// Used from the main thread only.
class Log {
public:
    void AddSink(std::shared_ptr<LogSink> sink);
    void RemoveSink(const std::shared_ptr<LogSink>& sink);

    // A sink that throws loses that line; the other sinks still get it.
    void Write(std::string_view line);

    const std::vector<std::shared_ptr<LogSink>>& sinks() const { return _sinks; }

private:
    std::vector<std::shared_ptr<LogSink>> _sinks;
};

} // namespace lr
