#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace lr {

// The bot's judgement of the road ahead: where to ride over the next frames and whether to hold on. Holding is
// fast and steers but can be hurt; letting go is slow and cannot steer, and the shield takes whatever comes.
// So the planner looks for the sideways position nearest its goal that no car or bomb will reach while the rider
// holds, and lets go only when nothing it can reach in time is clear.
//
// Everything moves in straight lines at the speeds it was last seen to move. World units; times in frames.
class RidePlanner {
public:
    static constexpr int kHorizonFrames = 48;   // how far ahead it looks
    static constexpr int kLetGoFrames = 5;      // lets go when a hit is this near and nowhere is clear
    static constexpr int kHoldAgainFrames = 14; // and holds again once the best way is clear for this long
    static constexpr float kStep = 0.5f;        // between the sideways positions it weighs
    static constexpr float kSideMargin = 0.35f; // kept clear of a hazard's side
    static constexpr float kEndMargin = 0.5f;   // and of its front and back

    struct Mover {
        glm::vec3 centre{0.0f};
        glm::vec3 halfSize{0.0f};
        glm::vec3 motion{0.0f}; // per frame
        float value = 0.0f;     // what taking it is worth, for a pickup
    };

    struct Road {
        Mover rider;
        float heldStep = 0.0f; // how far the rider rides along the road in a frame while held
        bool holding = false;  // the screen is held now
        float maxShift = 0.0f; // the most the rider moves sideways in a frame
        float left = 0.0f;     // the span it can ride in
        float right = 0.0f;
        std::optional<float> goal; // where it wants to be
        float goalWeight = 0.0f;   // how much being away from the goal costs, per unit
        std::vector<Mover> hazards;
        std::vector<Mover> pickups;
    };

    struct Plan {
        bool hold = true;
        float x = 0.0f;      // where to steer to
        int framesClear = 0; // until the first hit on the way there, kHorizonFrames + 1 when there is none
        bool clear() const { return framesClear > kHorizonFrames; }
    };

    static Plan Choose(const Road& road);

    // The first frame, within the horizon, in which the rider holding on and steering to `x` meets `mover`;
    // kHorizonFrames + 1 when it does not.
    static int FirstMeeting(const Road& road, float x, const Mover& mover, float sideMargin, float endMargin);
};

} // namespace lr
