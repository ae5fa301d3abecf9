#pragma once

#include "platform/sdk/AdWorker.h"

#include <cassert>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace lr {

// An ad's event, raised on the ad service's own thread as a phone's ad service raises them. A handler runs on that
// thread: it may read what never changes (an ad's unit id, its owner's settings) and hand the rest to the
// service's main-thread executor, never touch the game itself.
//
// Handlers are added on the main thread and run in the order they were added. Clear (when the game lets go of the
// ad) waits for a handler that is running, so once it returns no handler of this event runs again and their
// owners may go. A handler must not add or clear handlers of the event that is calling it.
template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    void Subscribe(Handler handler) {
        assert(handler && "an event handler must be callable");
        std::lock_guard lock(_mutex);
        if (!_cleared)
            _handlers.push_back(std::move(handler));
    }
    // Ends every subscription for good.
    void Clear() {
        std::lock_guard lock(_mutex);
        _cleared = true;
        _handlers.clear();
    }
    int handlerCount() const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(_handlers.size());
    }

    // The service's side, on its thread. Held under the lock, so that Clear waits for the handlers being called.
    // A handler that throws is reported in the game's log; the others still run.
    void Raise(Args... args) const {
        std::lock_guard lock(_mutex);
        for (const Handler& handler : _handlers) {
            try {
                handler(args...);
            } catch (const std::exception& e) {
                AdWorker::ReportFailure(e.what());
            } catch (...) {
                AdWorker::ReportFailure("unknown error");
            }
        }
    }

private:
    mutable std::mutex _mutex;
    std::vector<Handler> _handlers;
    bool _cleared = false;
};

} // namespace lr
