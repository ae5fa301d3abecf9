/*
 * Steps registered followers through a list of raw pointers it does not own. The list may change
 * during a pass: new entries land beyond the count taken at its start, and removed ones become
 * nulls, swept out at the end.
 */
#include "platform/spline/SplineSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <exception>
#include <string>

namespace lr {

void SplineSystem::Animate(float deltaTime) {
    _animating = true;
    // Indexing, unlike iterators, survives a reallocation by Register inside Advance.
    size_t count = _followers.size();
    for (size_t i = 0; i < count; ++i) {
        SplineFollower* follower = _followers[i];
        if (!follower)
            continue;
        // A throwing follower is logged and the rest still advance.
        try {
            follower->Advance(deltaTime);
        } catch (const std::exception& e) {
            world().log().Write("Error in spline follower of " + follower->gameObject().name() + ": " + e.what());
        } catch (...) {
            world().log().Write("Error in spline follower of " + follower->gameObject().name());
        }
    }
    _animating = false;
    if (_holes) {
        std::erase(_followers, nullptr);
        _holes = false;
    }
}

void SplineSystem::Register(SplineFollower& follower) {
    if (std::find(_followers.begin(), _followers.end(), &follower) != _followers.end())
        return;
    _followers.push_back(&follower);
}

void SplineSystem::Unregister(SplineFollower& follower) {
    auto it = std::find(_followers.begin(), _followers.end(), &follower);
    if (it == _followers.end())
        return;
    // Erasing mid-pass would shift later entries: removing slot 1 while i is 1 would skip the
    // follower from slot 2.
    if (_animating) {
        *it = nullptr;
        _holes = true;
    } else {
        _followers.erase(it);
    }
}

int SplineSystem::followerCount() const {
    return static_cast<int>(std::count_if(_followers.begin(), _followers.end(), [](auto* f) { return f != nullptr; }));
}

} // namespace lr
