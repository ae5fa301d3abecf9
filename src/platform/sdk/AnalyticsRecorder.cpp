/*
 * Sends each event to the log, then to the file if one is set, and last into the list in memory,
 * because that final step moves the event away.
 */
#include "platform/sdk/AnalyticsRecorder.h"

#include "platform/core/World.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace lr {

void AnalyticsRecorder::Record(Event event) {
    world().log().Write("Analytics " + event.service + ": " + event.name);
    if (!_file.empty()) {
        nlohmann::json line{{"service", event.service},
                            {"event", event.name},
                            {"values", event.values},
                            {"frame", world().clock().frame()}};
        if (event.valueToSum)
            line["valueToSum"] = *event.valueToSum;
        std::ofstream out(_file, std::ios::app);
        out << line.dump() << '\n';
        if (!out && !_fileFailed) {
            _fileFailed = true; // said once; events still reach the log
            world().log().Write("Analytics: cannot write " + _file.string());
        }
    }
    // Makes room before adding: event 1001 pushes out the first, leaving 1000 kept while the total
    // reads 1001.
    if (_events.size() == kKeptEvents)
        _events.pop_front();
    _events.push_back(std::move(event));
    ++_recorded;
}

} // namespace lr
