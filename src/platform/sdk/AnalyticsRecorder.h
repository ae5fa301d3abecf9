#pragma once

#include "platform/core/Service.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lr {

// Where the analytics stand-ins deliver events: the log, and one JSON object per line in analytics.jsonl.
class AnalyticsRecorder : public Service {
public:
    struct Event {
        std::string service; // "appsflyer" or "facebook"
        std::string name;
        std::map<std::string, std::string> values; // the event's parameters
        std::optional<float> valueToSum;           // the app-events service's number beside them, if given
    };

    using Service::Service;

    // Appends every later event to `file`; without a file, events only go to the log and to events().
    void SetFile(std::filesystem::path file) { _file = std::move(file); }
    void Record(Event event);
    const std::vector<Event>& events() const { return _events; }

private:
    std::filesystem::path _file;
    std::vector<Event> _events;
    bool _fileFailed = false;
};

} // namespace lr
