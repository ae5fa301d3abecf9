#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace lr {

namespace signal_detail {

// What a connection needs of its signal's list without knowing the signal's arguments.
class Slots {
public:
    virtual ~Slots() = default;
    virtual void Disconnect(uint64_t id) = 0;
    virtual bool Connected(uint64_t id) const = 0;
};

// Whether `owner` takes calls now: it is not destroyed, not part of a template, and its world is not being torn
// down.
bool Receives(const Component& owner);
// Logs "Error in <signal> handler of <owner's object>: <what>" in the owner's world.
void ReportError(const Component& owner, const char* signal, const char* what);

// What an awaiting routine keeps of each argument: a reference for a non-const reference, else a copy.
template <class A>
using Kept = std::conditional_t<std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>,
                                std::reference_wrapper<std::remove_reference_t<A>>, std::decay_t<A>>;

} // namespace signal_detail

// One connection to a signal, as returned by Signal::Connect. Copies name the same connection. Most callers never
// keep it: a connection ends with its owner. Outliving the signal or the owner is fine; it then reads as not
// connected.
class Connection {
public:
    Connection() = default;

    void Disconnect() {
        if (auto slots = _slots.lock())
            slots->Disconnect(_id);
    }
    bool connected() const {
        auto slots = _slots.lock();
        return slots && slots->Connected(_id);
    }

private:
    template <class...> friend class Signal;
    Connection(std::weak_ptr<signal_detail::Slots> slots, uint64_t id) : _slots(std::move(slots)), _id(id) {}

    std::weak_ptr<signal_detail::Slots> _slots;
    uint64_t _id = 0;
};

// Something that happens, and the components that want to hear of it: a follower reaching the end of its path,
// a button clicked, a tween done, an ad closed. Emit calls every connected handler in the order they were
// connected, on the main thread; work from other threads reaches it through World::Post.
//
//   follower->onEndReached.Connect(*this, &LaneRunner::MoveToNextSpline);
//   adSdk.onRewarded.Connect(*this, [](AdMobManager& self, int amount) { self.GiveReward(amount); });
//   int amount = co_await adSdk.onRewarded; // inside a routine
//
// Every connection belongs to an owner component, and the handler gets that owner as its first argument. The
// connection ends when the owner is destroyed, and an owner that is being destroyed, that belongs to a template,
// or whose world is being torn down is not called.
//
// Firing is safe to change from a handler: a connection made while the signal fires waits for the next time; one
// ended (or whose owner is destroyed) before its turn is not called; the signal itself may go. A handler that
// throws is logged under the signal's name and its owner's object, and the others still run.
//
// Copying, as Instantiate copies the components of a hierarchy: a connection whose owner is inside the copied
// hierarchy comes out connected to the owner's copy; one whose owner is outside it stays connected to that same
// owner, so the outside owner hears from the original and the copy alike (the way every other handle inside a copy
// treats the outside). Handles a handler captures are remapped like any other handle. The waits of routines are
// not copied. A handler should reach its object through its owner argument, not through a captured `this`, or a
// copy would call the original.
//
// A routine can wait for the next emission: `co_await signal` suspends it, and it resumes in the next routine pass
// (step 5 of the frame) after the signal fires, with the arguments it fired with: nothing for Signal<>, the value
// for one argument, a tuple for more. Non-const reference arguments come back as references, others as copies. A
// routine whose signal never fires again waits until its owner ends it.
template <class... Args> class Signal {
public:
    // `name` (a string literal) names the signal in error lines, e.g. "end-reached".
    explicit Signal(const char* name = "signal") : _list(std::make_shared<List>(name)) {}
    Signal(const Signal& other) : _list(std::make_shared<List>(other._list->name)) {
        const std::vector<Slot>& from = other._list->slots;
        _list->slots.reserve(from.size());
        for (const Slot& slot : from) {
            if (slot.removed || !slot.copied || !slot.owner.alive())
                continue;
            // Copied, not shared, so that handles the handler captures are remapped with the rest of the copy.
            _list->slots.push_back(Slot{_list->nextId++, slot.owner, std::make_shared<const Handler>(*slot.handler)});
        }
    }
    Signal& operator=(const Signal&) = delete;
    ~Signal() { _list->gone = true; }

    // Connects `handler`, called as handler(owner, args...): a member function of the owner's class, or anything
    // callable with the owner first.
    template <class Owner, class F> Connection Connect(Owner& owner, F handler) {
        static_assert(std::is_base_of_v<Component, Owner>, "a connection belongs to a component");
        static_assert(std::is_invocable_v<F&, Owner&, Args&...>,
                      "the handler takes the owner first, then the signal's arguments");
        return Add(
            owner,
            [handler = std::move(handler)](Component& self, Args... args) {
                std::invoke(handler, static_cast<Owner&>(self), args...);
            },
            true);
    }

    // Ends every connection `owner` holds here.
    void Disconnect(const Component& owner) {
        for (Slot& slot : _list->slots) {
            if (slot.owner.object() == &owner)
                slot.removed = true;
        }
        _list->Compact();
    }
    void DisconnectAll() {
        for (Slot& slot : _list->slots)
            slot.removed = true;
        _list->Compact();
    }
    // Connections whose owners still exist.
    int connectionCount() const {
        int count = 0;
        for (const Slot& slot : _list->slots)
            count += List::Live(slot) ? 1 : 0;
        return count;
    }

    void Emit(Args... args) {
        std::shared_ptr<List> list = _list; // the signal may go while a handler runs
        ++list->emitting;
        const size_t count = list->slots.size(); // connections made from here on wait for the next time
        for (size_t i = 0; i < count && !list->gone; ++i) {
            if (!List::Live(list->slots[i])) {
                list->slots[i].removed = true;
                continue;
            }
            Component& owner = *static_cast<Component*>(list->slots[i].owner.object());
            if (!signal_detail::Receives(owner))
                continue;
            // Held for the call: the handler may grow the list, end its own connection or free its owner's scene.
            std::shared_ptr<Object> keepOwner = owner.shared_from_this();
            std::shared_ptr<const Handler> handler = list->slots[i].handler;
            try {
                (*handler)(owner, args...);
            } catch (const std::exception& e) {
                signal_detail::ReportError(owner, list->name, e.what());
            } catch (...) {
                signal_detail::ReportError(owner, list->name, "unknown error");
            }
        }
        if (--list->emitting == 0)
            list->Compact();
    }

    // --- Waiting in a routine ------------------------------------------------------------------------------------
    class Awaiter {
    public:
        explicit Awaiter(Signal& signal) : _signal(&signal) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() { _connection.Disconnect(); }

        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle routine) {
            Routine::promise_type& promise = routine.promise();
            assert(promise.owner && "only a routine started by a behaviour can wait for a signal");
            promise.waitKind = WaitKind::Signal;
            promise.signalled = false;
            // The owner is the routine's behaviour, so the wait ends with it; a copy of the signal leaves it out.
            _connection = _signal->Add(
                *promise.owner,
                [this, routine](Component&, Args... args) {
                    if (_values)
                        return;
                    _values.emplace(args...);
                    routine.promise().signalled = true;
                    _connection.Disconnect();
                },
                false);
        }
        auto await_resume() {
            if constexpr (sizeof...(Args) == 0) {
                return;
            } else if constexpr (sizeof...(Args) == 1) {
                return std::get<0>(std::move(*_values));
            } else {
                return std::move(*_values);
            }
        }

    private:
        Signal* _signal;
        Connection _connection;
        std::optional<std::tuple<signal_detail::Kept<Args>...>> _values;
    };
    Awaiter operator co_await() { return Awaiter(*this); }

private:
    using Handler = std::function<void(Component&, Args...)>;
    struct Slot {
        uint64_t id;
        Ref<Component> owner; // remapped by Instantiate like any handle
        std::shared_ptr<const Handler> handler;
        bool copied = true; // false for a routine's wait
        bool removed = false;
    };
    struct List : signal_detail::Slots {
        explicit List(const char* name) : name(name) {}

        static bool Live(const Slot& slot) {
            if (slot.removed)
                return false;
            const Object* owner = slot.owner.object();
            return owner && !static_cast<const Component*>(owner)->destroyed();
        }
        void Compact() {
            if (emitting == 0)
                std::erase_if(slots, [](const Slot& slot) { return !Live(slot); });
        }
        void Disconnect(uint64_t id) override {
            for (Slot& slot : slots) {
                if (slot.id == id)
                    slot.removed = true;
            }
            Compact();
        }
        bool Connected(uint64_t id) const override {
            for (const Slot& slot : slots) {
                if (slot.id == id)
                    return Live(slot);
            }
            return false;
        }

        const char* name;
        std::vector<Slot> slots; // in connection order
        uint64_t nextId = 1;
        int emitting = 0;  // nesting of Emit; slots are only erased at 0
        bool gone = false; // the signal was destroyed while it fired
    };

    Connection Add(Component& owner, Handler handler, bool copied) {
        assert(owner.attached() && "connect a component once it is on an object");
        Slot slot{_list->nextId++, Ref<Component>(&owner), std::make_shared<const Handler>(std::move(handler))};
        slot.copied = copied;
        _list->slots.push_back(std::move(slot));
        return Connection(_list, _list->slots.back().id);
    }

    std::shared_ptr<List> _list;
};

} // namespace lr
