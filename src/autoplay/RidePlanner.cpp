#include "autoplay/RidePlanner.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

constexpr int kNever = RidePlanner::kHorizonFrames + 1;
constexpr float kHitCost = 1000.0f;     // any way that meets a hazard costs more than any clear one
constexpr float kSoonerHitCost = 10.0f; // per frame sooner, so that of two bad ways the later hit is chosen
constexpr float kSwerveCost = 0.02f;    // per unit moved, so that of two equal ways the nearer is taken

// The frames in which two things overlap along one axis: their centres `gap` apart at frame 0 closing by `rate` a
// frame, overlapping while less than `reach` apart. Intersected with [from, to]; empty when from > to.
struct Span {
    float from = 0.0f;
    float to = 0.0f;
    bool empty() const { return from > to; }
};

Span Overlap(float gap, float rate, float reach, Span within) {
    if (std::abs(rate) < 1e-6f)
        return std::abs(gap) < reach ? within : Span{1.0f, 0.0f};
    float a = (-reach - gap) / rate;
    float b = (reach - gap) / rate;
    if (a > b)
        std::swap(a, b);
    return {std::max(a, within.from), std::min(b, within.to)};
}

// The earliest f in [fa, fb] at which a distance going linearly from da to db is within `reach` of 0.
std::optional<float> FirstWithin(float fa, float da, float fb, float db, float reach) {
    if (std::abs(da) < reach)
        return fa;
    if (da >= reach && db < reach)
        return fa + (da - reach) / (da - db) * (fb - fa);
    if (da <= -reach && db > -reach)
        return fa + (-reach - da) / (db - da) * (fb - fa);
    return std::nullopt;
}

struct Meeting {
    Span frames; // when the two overlap along the road and in height
    const RidePlanner::Mover* mover;
};

// When `mover` is level with the rider along the road (and not above it), whatever the rider's sideways way.
Span AlongTheRoad(const RidePlanner::Road& road, const RidePlanner::Mover& mover, float endMargin) {
    const RidePlanner::Mover& rider = road.rider;
    Span frames{0.0f, float(RidePlanner::kHorizonFrames)};
    frames = Overlap(mover.centre.z - rider.centre.z, mover.motion.z - road.heldStep,
                     rider.halfSize.z + mover.halfSize.z + endMargin, frames);
    if (frames.empty())
        return frames;
    return Overlap(mover.centre.y - rider.centre.y, mover.motion.y, rider.halfSize.y + mover.halfSize.y, frames);
}

// The rider's x at frame f, steering from where it is to `x`. A press that has not gone down yet spends its first
// frame anchoring.
float RiderX(const RidePlanner::Road& road, float x, float f) {
    const float start = road.rider.centre.x;
    const float moving = std::max(f - (road.holding ? 0.0f : 1.0f), 0.0f);
    const float reach = road.maxShift * moving;
    return start + std::clamp(x - start, -reach, reach);
}

// The first frame in `frames` at which the rider steering to `x` is beside `mover` closer than the sides allow.
int MeetingFrame(const RidePlanner::Road& road, float x, const RidePlanner::Mover& mover, Span frames,
                 float sideMargin) {
    if (frames.empty())
        return kNever;
    const float reach = road.rider.halfSize.x + mover.halfSize.x + sideMargin;
    auto gap = [&](float f) { return RiderX(road, x, f) - (mover.centre.x + mover.motion.x * f); };
    // The rider's way bends where it starts to move and where it arrives; between bends the gap changes linearly.
    const float delay = road.holding ? 0.0f : 1.0f;
    const float arrive = road.maxShift > 0.0f ? delay + std::abs(x - road.rider.centre.x) / road.maxShift : frames.to;
    float points[4] = {frames.from, delay, arrive, frames.to};
    std::sort(points, points + 4);
    float previous = frames.from;
    for (float point : points) {
        if (point < frames.from || point > frames.to || point < previous)
            continue;
        if (std::optional<float> met = FirstWithin(previous, gap(previous), point, gap(point), reach))
            return std::max(1, int(std::ceil(*met)));
        previous = point;
    }
    return kNever;
}

} // namespace

int RidePlanner::FirstMeeting(const Road& road, float x, const Mover& mover, float sideMargin, float endMargin) {
    return MeetingFrame(road, x, mover, AlongTheRoad(road, mover, endMargin), sideMargin);
}

RidePlanner::Plan RidePlanner::Choose(const Road& road) {
    // What can meet the rider in the next frames at all; the rest is left out of the weighing.
    std::vector<Meeting> hazards;
    for (const Mover& hazard : road.hazards) {
        Span frames = AlongTheRoad(road, hazard, kEndMargin);
        if (!frames.empty())
            hazards.push_back({frames, &hazard});
    }
    std::vector<Meeting> pickups;
    for (const Mover& pickup : road.pickups) {
        Span frames = AlongTheRoad(road, pickup, 0.0f);
        if (!frames.empty() && pickup.value > 0.0f)
            pickups.push_back({frames, &pickup});
    }

    std::vector<float> candidates;
    for (float x = road.left; x <= road.right + 1e-3f; x += kStep)
        candidates.push_back(x);
    candidates.push_back(std::clamp(road.rider.centre.x, road.left, road.right));
    if (road.goal)
        candidates.push_back(std::clamp(*road.goal, road.left, road.right));

    Plan best;
    float bestCost = 0.0f;
    bool first = true;
    for (float x : candidates) {
        int meet = kNever;
        for (const Meeting& hazard : hazards)
            meet = std::min(meet, MeetingFrame(road, x, *hazard.mover, hazard.frames, kSideMargin));
        float cost = kSwerveCost * std::abs(x - road.rider.centre.x);
        if (road.goal)
            cost += road.goalWeight * std::abs(x - *road.goal);
        if (meet <= kHorizonFrames)
            cost += kHitCost + kSoonerHitCost * float(kHorizonFrames - meet);
        for (const Meeting& pickup : pickups) {
            // Taken when the rider passes through it, before any hit on the way.
            if (MeetingFrame(road, x, *pickup.mover, pickup.frames, -0.1f) < meet)
                cost -= pickup.mover->value;
        }
        if (first || cost < bestCost) {
            first = false;
            bestCost = cost;
            best.x = x;
            best.framesClear = meet;
        }
    }
    best.hold = best.clear() || best.framesClear > (road.holding ? kLetGoFrames : kHoldAgainFrames);
    return best;
}

} // namespace lr
