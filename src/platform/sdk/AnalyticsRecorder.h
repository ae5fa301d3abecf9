#pragma once

#include "platform/core/Service.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace lr {

// Where the analytics stand-ins deliver events: the log, and one JSON object per line in analytics.jsonl.
class AnalyticsRecorder : public Service {
public:
    struct Event {
        Event(std::string service, std::string name, std::map<std::string, std::string> values = {},
              std::optional<float> valueToSum = std::nullopt)
            : service(std::move(service)), name(std::move(name)), values(std::move(values)), valueToSum(valueToSum) {}

        std::string service; // "appsflyer" or "facebook"
        std::string name;
        std::map<std::string, std::string> values; // the event's parameters
        std::optional<float> valueToSum;           // the app-events service's number beside them, if given
    };

    using Service::Service;

    // The latest events kept in memory for events(); older ones live on in the log and the file only.
    static constexpr size_t kKeptEvents = 1000;

    // Appends every later event to `file`; without a file, events only go to the log and to events().
    void SetFile(std::filesystem::path file) { _file = std::move(file); }
    void Record(Event event);
    // The latest kKeptEvents events, oldest first, and how many there were in all.
    const std::deque<Event>& events() const { return _events; }
    size_t recordedCount() const { return _recorded; }

private:
    std::filesystem::path _file;
    std::deque<Event> _events;
    size_t _recorded = 0;
    bool _fileFailed = false;
};

} // namespace lr
