/*
 * Stores its own copy of each line, so the caller's view need not outlive the call, and answers
 * queries by case-sensitive substring search. A line holding the fragment twice counts once.
 */
#include "platform/core/CaptureSink.h"

#include <algorithm>

namespace lr {

void CaptureSink::Write(std::string_view line) {
    _lines.emplace_back(line);
}

bool CaptureSink::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

int CaptureSink::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

} // namespace lr
