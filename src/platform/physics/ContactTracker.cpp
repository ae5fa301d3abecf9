/*
 * Compares each step's overlaps and touches with those remembered from the step before, and turns
 * the differences into events. Step replaces the remembered sets before Send runs any callback, so
 * a Leave made from a callback already works on the new state. Leave moves a collider's pairs into
 * the owed list, which the next Step hands out or Forget sends sooner.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <iterator>

namespace lr {

ContactTracker::Events ContactTracker::Step(std::vector<ColliderPair> overlaps, std::span<const Touch> touches) {
    Events events;
    // Taking the whole list leaves it empty, so exits that become owed in callbacks during Send
    // wait for the next step.
    events.owed.swap(_owed);

    std::sort(overlaps.begin(), overlaps.end());
    std::set_difference(_overlapping.begin(), _overlapping.end(), overlaps.begin(), overlaps.end(),
                        std::back_inserter(events.exits));
    std::set_difference(overlaps.begin(), overlaps.end(), _overlapping.begin(), _overlapping.end(),
                        std::back_inserter(events.enters));
    _overlapping = std::move(overlaps);

    std::vector<ColliderPair> touching;
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch& touch = touches[i];
        bool before = std::binary_search(_touching.begin(), _touching.end(), touch.pair);
        // A new pair at 0.004 is ignored; one that entered at -0.002 survives 0.004 and is dropped
        // at 0.02.
        if (touch.nearest < 0.0f || (before && touch.nearest < kKeepDistance))
            touching.push_back(touch.pair);
        if (!before && touch.nearest < 0.0f)
            events.contacts.push_back({touch.pair, i});
    }
    std::sort(touching.begin(), touching.end());
    _touching = std::move(touching);
    std::sort(events.contacts.begin(), events.contacts.end(),
              [](const Entered& x, const Entered& y) { return x.pair < y.pair; });
    return events;
}

void ContactTracker::Send(const Events& events, Delivery& delivery) {
    for (const Exit& exit : events.owed)
        delivery.SendExit(exit.leaver, exit.other);
    for (ColliderPair pair : events.exits)
        delivery.SendExit(pair.a, pair.b);
    for (ColliderPair pair : events.enters) {
        if (!delivery.TakingPart(pair.a) || !delivery.TakingPart(pair.b)) {
            // The new overlap was already stored, so Leave has queued an exit for an enter nobody
            // received; it is withdrawn here.
            std::erase_if(_owed, [&](const Exit& exit) { return ColliderPair::Of(exit.leaver, exit.other) == pair; });
            continue;
        }
        delivery.SendEnter(pair);
    }
    for (const Entered& contact : events.contacts) {
        if (delivery.TakingPart(contact.pair.a) && delivery.TakingPart(contact.pair.b))
            delivery.SendContact(contact);
    }
}

void ContactTracker::Leave(ColliderId id) {
    // Erasing keeps the list sorted, and stops the next Step from listing the same exit again.
    std::erase_if(_overlapping, [&](ColliderPair pair) {
        if (!pair.Has(id))
            return false;
        _owed.push_back({id, pair.Other(id)});
        return true;
    });
}

void ContactTracker::Forget(std::span<const ColliderId> ids, Delivery& delivery) {
    auto named = [&](ColliderId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // Collected first, because a callback of SendExit may reach Leave and change the owed list.
    std::vector<Exit> due;
    std::erase_if(_owed, [&](const Exit& exit) {
        if (!named(exit.leaver) && !named(exit.other))
            return false;
        due.push_back(exit);
        return true;
    });
    for (const Exit& exit : due)
        delivery.SendExit(exit.leaver, exit.other);
}

bool ContactTracker::Overlapping(ColliderPair pair) const {
    return std::binary_search(_overlapping.begin(), _overlapping.end(), pair);
}

bool ContactTracker::Owes(ColliderId id) const {
    return std::any_of(_owed.begin(), _owed.end(),
                       [&](const Exit& exit) { return exit.leaver == id || exit.other == id; });
}

} // namespace lr
