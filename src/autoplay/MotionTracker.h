#pragma once

#include "autoplay/ScreenView.h"

#include <glm/glm.hpp>

#include <unordered_map>

namespace lr {

// How the things on screen move, as an eye follows them from one look to the next: each one's shift since the
// previous look, in world units per frame, and for how many looks it has been in sight. A thing seen for the first
// time has not been seen to move.
class MotionTracker {
public:
    // Takes the new look; the motions are from the previous look to this one.
    void Update(const ScreenView& view);
    // Forgets what was seen (the screen changed, or looks were skipped).
    void Forget() { _seen.clear(); }

    glm::vec3 Motion(const ScreenView::Thing& thing) const;
    // Looks in a row that have seen it, this one included; 0 for a thing not in the last look.
    int Looks(const ScreenView::Thing& thing) const;

private:
    struct Seen {
        Ref<GameObject> object; // reads as gone once the object is, so a new one in its place is not taken for it
        glm::vec3 centre{0.0f};
        glm::vec3 motion{0.0f};
        int looks = 1;
    };

    void Note(const ScreenView::Thing& thing, std::unordered_map<const GameObject*, Seen>& next) const;
    const Seen* Find(const ScreenView::Thing& thing) const;

    std::unordered_map<const GameObject*, Seen> _seen;
};

} // namespace lr
