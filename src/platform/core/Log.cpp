#include "platform/core/Log.h"

#include <algorithm>
#include <cassert>

namespace lr {

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    assert(sink && "added a null log sink");
    _sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::erase(_sinks, sink);
}

void Log::Write(std::string_view line) {
    // A copy, so that a sink may add or remove sinks while it writes.
    const auto sinks = _sinks;
    for (const auto& sink : sinks) {
        try {
            sink->Write(line);
        } catch (...) {
            // Nowhere better to report it: the log is where errors go.
        }
    }
}

} // namespace lr
