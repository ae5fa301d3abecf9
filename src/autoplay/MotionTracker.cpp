/*
 * Pairs the things of each look with those of the look before by object address, and takes shift
 * and count from the pair. A thing missing from one look is dropped, and starts over at one look
 * and no motion when it returns.
 */
#include "autoplay/MotionTracker.h"

namespace lr {

void MotionTracker::Note(const ScreenView::Thing& thing, std::unordered_map<const GameObject*, Seen>& next) const {
    const GameObject* object = thing.object.get();
    if (!object)
        return;
    Seen seen{thing.object, thing.centre, glm::vec3(0.0f), 1};
    // Find still reads the previous look here: a centre z going from 10 to 9.5 gives a motion of
    // -0.5.
    if (const Seen* before = Find(thing)) {
        seen.motion = thing.centre - before->centre;
        seen.looks = before->looks + 1;
    }
    next[object] = seen;
}

void MotionTracker::Update(const ScreenView& view) {
    std::unordered_map<const GameObject*, Seen> next;
    next.reserve(_seen.size() + 8);
    if (view.rider)
        Note(*view.rider, next);
    if (view.enemy)
        Note(view.enemy->body, next);
    for (const auto* list : {&view.cars, &view.bombs, &view.coins, &view.heals}) {
        for (const ScreenView::Thing& thing : *list)
            Note(thing, next);
    }
    // Swapped only after the last Note, since each one needs the old table.
    _seen.swap(next);
}

const MotionTracker::Seen* MotionTracker::Find(const ScreenView::Thing& thing) const {
    auto seen = _seen.find(thing.object.get());
    return seen != _seen.end() && seen->second.object.get() == thing.object.get() ? &seen->second : nullptr;
}

glm::vec3 MotionTracker::Motion(const ScreenView::Thing& thing) const {
    const Seen* seen = Find(thing);
    return seen ? seen->motion : glm::vec3(0.0f);
}

int MotionTracker::Looks(const ScreenView::Thing& thing) const {
    const Seen* seen = Find(thing);
    return seen ? seen->looks : 0;
}

} // namespace lr
