#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace lr {

class Component;
class Log;
class Object;

// A list of no-argument handlers that a follower calls when it arrives at an end of its path.
// Handlers may subscribe and unsubscribe (themselves included) while the event is being raised: a handler
// added during a call waits for the next one; a handler removed during a call is not called any more.
// Copying gives an empty event, because subscriptions belong to the live object and not to its copies.
class SplineEvent {
public:
    using Handler = std::function<void()>;
    using Handle = uint64_t; // 0 is never a subscription

    SplineEvent() = default;
    SplineEvent(const SplineEvent&) {}
    SplineEvent& operator=(const SplineEvent&) = delete;

    Handle Subscribe(Handler handler);
    // The handler is dropped, uncalled, once `owner` has been destroyed.
    Handle Subscribe(Component& owner, Handler handler);
    // False when the handle is not (or no longer) subscribed.
    bool Unsubscribe(Handle handle);
    void UnsubscribeAll();
    int subscriberCount() const;

    // Calls every handler in subscription order. A handler that throws is logged under `source` and the
    // others still run.
    void Invoke(Log& log, std::string_view source);

private:
    struct Entry {
        Handle handle = 0;
        std::shared_ptr<const Handler> handler;
        std::weak_ptr<Object> owner;
        bool owned = false;
        bool removed = false;
    };
    void Compact();

    std::vector<Entry> _entries;
    Handle _nextHandle = 1;
    int _invoking = 0; // nesting depth of Invoke; entries are only erased at depth 0
};

} // namespace lr
