/*
 * Moves an object along a spline by keeping a fraction of the path and turning it into a pose.
 * Advance settles the start position on the first step, lets Move change the fraction and raise
 * arrival events, then writes the pose with ApplyPose. Place sets the fraction directly. Event
 * handlers may place, rebind or disable the follower, so Arrive checks for that and the step then
 * ends early.
 */
#include "platform/spline/SplineFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/spline/SplineSystem.h"

#include <cmath>
#include <string>

namespace lr {
namespace {

// A step that crosses a very short looping path many times reports at most this many arrivals.
constexpr int kMaxArrivalsPerStep = 16;

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(glm::quat q) {
    return std::isfinite(q.w) && Finite(glm::vec3(q.x, q.y, q.z));
}

} // namespace

double SplineFollower::Clean(double percent) {
    if (!(percent > 0.0))
        return 0.0; // also catches NaN
    return percent < 1.0 ? percent : 1.0;
}

void SplineFollower::OnEnable() {
    world().System<SplineSystem>().Register(*this);
}

void SplineFollower::OnDisable() {
    // Found, not made: while the world ends, its systems may already be gone.
    if (auto* system = world().FindSystem<SplineSystem>())
        system->Unregister(*this);
}

SplinePose SplineFollower::pose() const {
    if (const SplinePath* path = spline.get())
        return path->Evaluate(_run.percent);
    SplinePose own;
    own.percent = _run.percent;
    if (attached()) {
        own.position = transform().position();
        own.rotation = transform().rotation();
        // Local z is forward and local y is up, both turned by the object's rotation.
        own.direction = own.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        own.up = own.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return own;
}

void SplineFollower::SetPercent(double percent, bool checkTriggers, bool handleJunctions) {
    (void)checkTriggers;
    (void)handleJunctions;
    Place(percent);
}

void SplineFollower::Restart(double percent) {
    Place(percent);
}

void SplineFollower::Restart() {
    const SplinePath* path = spline.get();
    if (autoStartPosition && path && path->valid() && attached()) {
        Place(path->Project(transform().position()));
    } else {
        Place(startPosition);
    }
}

// Shared by SetPercent and both Restarts. Clearing the reports lets an end be announced again, and
// raising placements tells a running Arrive that its handler moved the follower. On a path without
// length the fraction is kept but the object stays where it is.
void SplineFollower::Place(double percent) {
    _run.percent = Clean(percent);
    _run.started = true;
    _run.endReported = false;
    _run.beginReported = false;
    ++_run.placements;
    SplinePath* path = spline.get();
    _run.bound = path;
    if (path && attached() && path->CalculateLength() > 0.0f)
        ApplyPose(*path);
}

void SplineFollower::Advance(float deltaTime) {
    SplinePath* path = spline.get();
    if (!path)
        return;
    double length = path->CalculateLength();
    if (!(length > 0.0))
        return;
    // The fraction carries over to the new path, but its ends have not been reported yet.
    if (_run.bound.get() != path) {
        _run.bound = path;
        _run.endReported = false;
        _run.beginReported = false;
    }
    if (!_run.started) {
        _run.started = true;
        _run.percent = autoStartPosition ? path->Project(transform().position()) : Clean(startPosition);
    }
    double speed = velocity();
    if (deltaTime > 0.0f && speed != 0.0 && std::isfinite(speed)) {
        // A handler took over, so the path and fraction this step began with may be out of date;
        // writing the pose now could undo the handler's placement.
        if (!Move(*path, length, speed * static_cast<double>(deltaTime)))
            return;
    }
    ApplyPose(*path);
}

// Spends the distance one stretch at a time, up to the next end. With length 10, fraction 0.8 and
// distance 5, the first 2 units reach the end and 3 remain: Loop finishes at 0.3, PingPong at 0.7,
// and Default stops at 1. If the arrival limit is reached, the distance left over is dropped.
bool SplineFollower::Move(SplinePath& path, double length, double distance) {
    double at = _run.percent * length; // world units from the start
    double remaining = std::abs(distance);
    bool forward = distance > 0.0;
    for (int arrivals = 0; arrivals < kMaxArrivalsPerStep; ++arrivals) {
        double room = forward ? length - at : at;
        // Strictly less, so a step that lands exactly on an end counts as an arrival.
        if (remaining < room) {
            at += forward ? remaining : -remaining;
            break;
        }
        remaining -= room;
        at = forward ? length : 0.0;
        _run.percent = forward ? 1.0 : 0.0;
        bool& reported = forward ? _run.endReported : _run.beginReported;
        (forward ? _run.beginReported : _run.endReported) = false;
        Signal<>& event = forward ? onEndReached : onBeginningReached;
        if (wrapMode == WrapMode::Default) {
            if (reported)
                return true; // resting at the end: already told
            // Set before the event, because a handler that places the follower clears this flag
            // and that must not be overwritten.
            reported = true;
            return !Arrive(event, path);
        }
        if (wrapMode == WrapMode::PingPong) {
            // Flipped before Arrive, so the object already faces its new way when the handlers
            // run.
            direction = direction == Direction::Forward ? Direction::Backward : Direction::Forward;
        }
        if (Arrive(event, path))
            return false;
        if (wrapMode == WrapMode::Loop) {
            at = forward ? 0.0 : length;
        } else {
            forward = !forward;
        }
    }
    _run.percent = Clean(at / length);
    // Once off an end, the follower may report it again on its next arrival.
    if (_run.percent < 1.0)
        _run.endReported = false;
    if (_run.percent > 0.0)
        _run.beginReported = false;
    return true;
}

bool SplineFollower::Arrive(Signal<>& event, const SplinePath& path) {
    // The object is at the end when its handlers run.
    ApplyPose(path);
    uint64_t placements = _run.placements;
    event.Emit();
    // Comparing the counter, not the fraction, also notices a handler that placed the follower at
    // the same fraction.
    return _run.placements != placements || spline.get() != &path || !isActiveAndEnabled();
}

const glm::quat& SplineFollower::OffsetTurn() {
    // The offsetRead flag forces the first conversion; after that it is repeated only when
    // rotationOffset differs from the value last converted.
    if (!_run.offsetRead || rotationOffset != _run.offsetDegrees) {
        _run.offsetDegrees = rotationOffset;
        _run.offsetTurn = Transform::EulerToQuat(rotationOffset);
        _run.offsetRead = true;
    }
    return _run.offsetTurn;
}

void SplineFollower::ApplyPose(const SplinePath& path) {
    SplinePose on = path.Evaluate(_run.percent);
    Transform& own = transform();
    if (applyPositionX || applyPositionY || applyPositionZ) {
        glm::vec3 target = on.position + on.right() * motionOffset.x + on.up * motionOffset.y;
        // Axes the follower does not write keep the object's current world coordinate.
        if (!(applyPositionX && applyPositionY && applyPositionZ)) {
            glm::vec3 current = own.position();
            if (!applyPositionX)
                target.x = current.x;
            if (!applyPositionY)
                target.y = current.y;
            if (!applyPositionZ)
                target.z = current.z;
        }
        // A NaN or infinite result is not written, so the object keeps its last position.
        if (Finite(target))
            own.SetPosition(target);
    }
    if (applyRotation) {
        glm::quat facing = on.rotation;
        // True when exactly one of the two reverses travel: Backward at speed -3 moves toward the
        // end, so the object faces forward.
        bool backward = (direction == Direction::Backward) != (followSpeed < 0.0f);
        if (backward)
            facing = facing * glm::quat(0.0f, 0.0f, 1.0f, 0.0f); // half a turn about up
        // Multiplied on the right, so the offset turns about the object's own axes after it faces
        // its travel.
        if (rotationOffset != glm::vec3(0.0f))
            facing = facing * OffsetTurn();
        if (Finite(facing))
            own.SetRotation(facing);
    }
}

} // namespace lr
