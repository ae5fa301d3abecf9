#pragma once

#include <glm/glm.hpp>

namespace lr {

// The bot's drag: where to press and how far to hold the pointer from there so that the rider moves sideways by
// a wanted amount in the next frame. All of the bot's pointer maths is here.
//
// A drag moves the rider each frame by a share of its length, a share the bot does not assume: it learns it from
// how far the rider moved for the drag it held, as a player gets the feel of the controls. So the bot steers the
// same whatever the window's size or the scale the game measures drags in.
class DragSteering {
public:
    // World units per pixel of drag per frame, until the rider has been seen to move.
    static constexpr float kFirstGuess = 0.02f;
    // The shortest drag worth learning from, in pixels: shorter ones are mostly rounding.
    static constexpr float kLearnFromPixels = 4.0f;
    // How far a finger slides in a frame, as a share of the window's width: a brisk swipe.
    static constexpr float kFingerShare = 0.025f;

    // Where presses go down: mid-width and below the middle, clear of the screen's controls.
    static glm::vec2 PressPoint(glm::vec2 window);
    // The pointer x, in whole pixels within the window, that asks for a sideways move of `shift` world units in
    // the next frame of a press that went down at `PressPoint`.
    float PointerFor(float shift, glm::vec2 window) const;
    // The same, for a finger that is at `pointer` now and slides only so far in a frame: the pointer x of this
    // frame on the way there.
    float PointerToward(float pointer, float shift, glm::vec2 window) const;
    // The largest sideways move, in world units per frame, that a drag within the window gives.
    float MaxShift(glm::vec2 window) const;

    // After a frame in which the pointer was held `offset` pixels from the press point, the rider moved `moved`
    // world units sideways (not held back by the road's edge).
    void Observe(float offset, float moved);

    float unitsPerPixel() const { return _unitsPerPixel; }

private:
    float _unitsPerPixel = kFirstGuess;
};

} // namespace lr
