#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lr {

// The handlers of a control, called in the order they were added. A handler may add or remove handlers (the
// change applies from the next click) or hide its control while it runs.
class ClickEvent {
public:
    using Handler = std::function<void()>;
    using HandlerId = uint64_t;

    HandlerId AddListener(Handler handler);
    // Unknown ids are ignored.
    void RemoveListener(HandlerId id);
    void RemoveAllListeners() { _handlers.clear(); }
    int listenerCount() const { return static_cast<int>(_handlers.size()); }

    // Calls every handler once. A handler that throws does not stop the others; `onError` hears what it threw.
    void Invoke(const std::function<void(const char* what)>& onError = nullptr) const;

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    HandlerId _nextId = 1;
};

} // namespace lr
