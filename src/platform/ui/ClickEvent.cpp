#include "platform/ui/ClickEvent.h"

#include <algorithm>
#include <exception>

namespace lr {

ClickEvent::HandlerId ClickEvent::AddListener(Handler handler) {
    HandlerId id = _nextId++;
    _handlers.push_back({id, std::move(handler)});
    return id;
}

void ClickEvent::RemoveListener(HandlerId id) {
    std::erase_if(_handlers, [id](const Entry& e) { return e.id == id; });
}

void ClickEvent::Invoke(const std::function<void(const char* what)>& onError) const {
    // A copy, so that handlers can change the list (or the button go away) while it is being called.
    std::vector<Entry> handlers = _handlers;
    for (const Entry& entry : handlers) {
        if (!entry.handler)
            continue;
        try {
            entry.handler();
        } catch (const std::exception& e) {
            if (onError)
                onError(e.what());
        } catch (...) {
            if (onError)
                onError("unknown error");
        }
    }
}

} // namespace lr
