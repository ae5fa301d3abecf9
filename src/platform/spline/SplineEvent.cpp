/*
 * Keeps a list of handlers that may change while it is being called. Removal only marks an entry;
 * Compact erases marked entries, and those whose owner is gone, once no Invoke is running, so
 * indexes stay valid through nested calls. Handles count up and are not reused, so an old handle
 * cannot remove a newer subscription.
 */
#include "platform/spline/SplineEvent.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace lr {

SplineEvent::Handle SplineEvent::Subscribe(Handler handler) {
    if (!handler)
        return 0;
    Entry entry;
    entry.handle = _nextHandle++;
    entry.handler = std::make_shared<const Handler>(std::move(handler));
    _entries.push_back(std::move(entry));
    return _entries.back().handle;
}

SplineEvent::Handle SplineEvent::Subscribe(Component& owner, Handler handler) {
    Handle handle = Subscribe(std::move(handler));
    if (handle != 0) {
        // The entry just appended is the last one. The owned flag is needed because an empty weak
        // pointer also reads as expired, and a handler without an owner would otherwise be
        // dropped.
        _entries.back().owner = owner.weak_from_this();
        _entries.back().owned = true;
    }
    return handle;
}

bool SplineEvent::Unsubscribe(Handle handle) {
    for (Entry& entry : _entries) {
        if (entry.handle == handle && !entry.removed) {
            entry.removed = true;
            Compact();
            return true;
        }
    }
    return false;
}

void SplineEvent::UnsubscribeAll() {
    for (Entry& entry : _entries)
        entry.removed = true;
    Compact();
}

int SplineEvent::subscriberCount() const {
    // Entries that are marked or have lost their owner can stay in the list until the next
    // Compact, so they are left out here.
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) {
        return !entry.removed && !(entry.owned && entry.owner.expired());
    }));
}

void SplineEvent::Invoke(Log& log, std::string_view source) {
    ++_invoking;
    size_t count = _entries.size(); // handlers subscribed from here on wait for the next call
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].removed)
            continue;
        if (_entries[i].owned && _entries[i].owner.expired()) {
            _entries[i].removed = true;
            continue;
        }
        // Held by value: the handler may subscribe (growing the list) or unsubscribe itself while it runs.
        std::shared_ptr<const Handler> handler = _entries[i].handler;
        // An exception that escaped here would leave _invoking above 0, and Compact would then
        // stop erasing entries.
        try {
            (*handler)();
        } catch (const std::exception& e) {
            log.Write("Error in " + std::string(source) + ": " + e.what());
        } catch (...) {
            log.Write("Error in " + std::string(source));
        }
    }
    --_invoking;
    Compact();
}

void SplineEvent::Compact() {
    if (_invoking > 0)
        return;
    std::erase_if(_entries, [](const Entry& entry) { return entry.removed || (entry.owned && entry.owner.expired()); });
}

} // namespace lr
