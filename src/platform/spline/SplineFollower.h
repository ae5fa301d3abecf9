#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplinePose.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace lr {

// Moves its own object along a spline path at a follow speed, in game time. The SplineSystem advances every
// enabled follower once per frame, after the frame steps and routines (step 6 of the frame); the end-reached and
// beginning-reached events fire there.
//
// Each step places the object on the path at the current fraction (even at speed 0, so a follower stays on a
// path that is moved), then applies the motion offset, the position axes chosen and, if asked, the rotation.
// The object faces its direction of travel.
//
// A follower without a path, or on a path without length, does nothing. Binding another path keeps the fraction;
// the object moves onto the new path at the next step, or at once with SetPercent / Restart. The start position
// (or, with autoStartPosition, the point of the path nearest the object) is taken at the first step that has a
// path, unless SetPercent or Restart placed the follower before.
class SplineFollower : public Behaviour {
public:
    enum class Direction { Forward, Backward };
    // At an end of the path: Default stops there; Loop carries on from the other end; PingPong turns round
    // (and flips `direction`).
    enum class WrapMode { Default, Loop, PingPong };

    SplineFollower() = default;
    SplineFollower(const SplineFollower&) = default; // designer values and connections; runtime state resets

    // --- Designer values ---------------------------------------------------------------------------------------
    Ref<SplinePath> spline;
    float followSpeed = 0.0f; // world units per second; a negative speed rides against `direction`
    Direction direction = Direction::Forward;
    WrapMode wrapMode = WrapMode::Default;
    double startPosition = 0.0;     // fraction taken at the first step
    bool autoStartPosition = false; // start at the point of the path nearest the object instead
    glm::vec2 motionOffset{0.0f};   // x to the right of the path, y along the path's up
    glm::vec3 rotationOffset{0.0f}; // Euler degrees, applied in the object's own axes after facing the path
    bool applyPositionX = true;     // which world position axes the follower writes
    bool applyPositionY = true;
    bool applyPositionZ = true;
    bool applyRotation = true;

    // Fired once per arrival at the end (fraction 1) or the beginning (fraction 0). A follower that stops at an
    // end reports it once; placing it anew (SetPercent, Restart, another path) allows the next report.
    Signal<> onEndReached{"end-reached"};
    Signal<> onBeginningReached{"beginning-reached"};

    // --- Operations --------------------------------------------------------------------------------------------
    // The current fraction of the path, 0 (start) to 1 (end).
    double percent() const { return _run.percent; }
    // The path's pose at the current fraction, before offsets (the object's own pose when there is no path).
    SplinePose pose() const;
    // World units per second along the path, positive toward the end.
    float velocity() const { return direction == Direction::Forward ? followSpeed : -followSpeed; }

    // Puts the follower at a fraction and places the object there at once. We have neither path triggers nor
    // junctions, so the two flags are accepted and do nothing.
    void SetPercent(double percent, bool checkTriggers = false, bool handleJunctions = false);
    // Starts following again from a fraction, or from the start position (nearest point with
    // autoStartPosition).
    void Restart(double percent);
    void Restart();

    // One step of `deltaTime` game seconds. The SplineSystem calls it; nothing else needs to.
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Runtime state. A copy of the follower starts afresh, so this copies as a new, empty state.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) = delete;

        double percent = 0.0;
        bool started = false;       // the start position has been taken, or the follower was placed
        bool endReported = false;   // resting at the end, already reported
        bool beginReported = false; // resting at the beginning, already reported
        uint64_t placements = 0;    // counts SetPercent / Restart, to notice a handler that placed us
        Ref<SplinePath> bound;      // the path of the last step
        // rotationOffset as a rotation, worked out again only when the offset changes
        glm::vec3 offsetDegrees{0.0f};
        glm::quat offsetTurn{1.0f, 0.0f, 0.0f, 0.0f};
        bool offsetRead = false;
    };

    // Moves `distance` world units (positive toward the end). False when an event handler took over.
    bool Move(SplinePath& path, double length, double distance);
    // Fires an arrival event; true when a handler took over (placed, rebound or switched off the follower).
    bool Arrive(Signal<>& event, const SplinePath& path);
    void Place(double percent);
    void ApplyPose(const SplinePath& path);
    const glm::quat& OffsetTurn();
    static double Clean(double percent);

    Runtime _run;
};

} // namespace lr
