#pragma once

#include "platform/core/LogSink.h"

#include <string>
#include <string_view>
#include <vector>

namespace lr {

// Keeps every line in memory, for tests to read.
class CaptureSink : public LogSink {
public:
    void Write(std::string_view line) override;

    const std::vector<std::string>& lines() const { return _lines; }
    // Whether any line contains the fragment.
    bool Contains(std::string_view fragment) const;
    // How many lines contain the fragment.
    int Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
};

} // namespace lr
