#include "autoplay/MotionTracker.h"

namespace lr {

void MotionTracker::Note(const ScreenView::Thing& thing, std::unordered_map<const GameObject*, Seen>& next) const {
    const GameObject* object = thing.object.get();
    if (!object)
        return;
    Seen seen{thing.object, thing.centre, glm::vec3(0.0f)};
    auto before = _seen.find(object);
    if (before != _seen.end() && before->second.object.get() == object)
        seen.motion = thing.centre - before->second.centre;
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
    _seen.swap(next);
}

glm::vec3 MotionTracker::Motion(const ScreenView::Thing& thing) const {
    auto seen = _seen.find(thing.object.get());
    return seen != _seen.end() && seen->second.object.get() == thing.object.get() ? seen->second.motion
                                                                                  : glm::vec3(0.0f);
}

} // namespace lr
