/*
 * Builds tweens and steps them once a frame. The public starters get a state from Make, fill in
 * its start and end values and pass it to Start, which lists it and returns a handle. Animate then
 * advances the listed tweens, runs the completion of those that finish, and steps the tween
 * animations last. Both lists may change while Animate walks them, so entries are only appended or
 * marked during a walk and removed after it.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/World.h"
#include "platform/tween/TweenAnimation.h"

#include <algorithm>
#include <sstream>

namespace lr {
namespace {

std::string Seconds(float seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

} // namespace

TweenSystem::TweenSystem(World& world) : FrameSystem(world) {}

TweenSystem::~TweenSystem() = default;

std::shared_ptr<TweenState> TweenSystem::Make(TweenState::Kind kind, Transform& target, float seconds,
                                              std::string_view what) {
    auto tween = std::make_shared<TweenState>(kind, target, seconds, world().clock().frame());
    // Written as a negated comparison so that NaN is caught too; TweenState takes such a duration
    // as 0.
    if (!(seconds > 0.0f)) {
        world().log().Write(std::string(what) + " tween on " + target.gameObject().name() + ": duration " +
                            Seconds(seconds) + " s is not positive; it jumps to its end");
    }
    return tween;
}

Tween TweenSystem::Start(std::shared_ptr<TweenState> tween) {
    // The handle is made first because the move into the list leaves `tween` null.
    Tween handle(tween);
    _tweens.push_back(std::move(tween));
    return handle;
}

Tween TweenSystem::ScaleTo(Transform& target, glm::vec3 scale, float seconds) {
    auto tween = Make(TweenState::Kind::Scale, target, seconds, "Scale");
    tween->fromValue = target.localScale();
    tween->toValue = scale;
    return Start(std::move(tween));
}

Tween TweenSystem::ScaleTo(Transform& target, float uniformScale, float seconds) {
    return ScaleTo(target, glm::vec3(uniformScale), seconds);
}

Tween TweenSystem::MoveTo(Transform& target, glm::vec3 position, float seconds) {
    auto tween = Make(TweenState::Kind::Move, target, seconds, "Move");
    tween->fromValue = target.position();
    tween->toValue = position;
    return Start(std::move(tween));
}

Tween TweenSystem::LocalMoveTo(Transform& target, glm::vec3 localPosition, float seconds, bool snapping) {
    auto tween = Make(TweenState::Kind::LocalMove, target, seconds, "Local move");
    tween->fromValue = target.localPosition();
    tween->toValue = localPosition;
    tween->snapping = snapping;
    return Start(std::move(tween));
}

Tween TweenSystem::RotateTo(Transform& target, glm::quat rotation, float seconds) {
    auto tween = Make(TweenState::Kind::Rotate, target, seconds, "Rotate");
    tween->fromRotation = target.rotation();
    // The end rotation is written to the target as it stands on the last step and slerp expects
    // unit quaternions, so the input is brought to unit length here.
    tween->toRotation = glm::normalize(rotation);
    return Start(std::move(tween));
}

Tween TweenSystem::RotateToEuler(Transform& target, glm::vec3 eulerDegrees, float seconds) {
    return RotateTo(target, Transform::EulerToQuat(eulerDegrees), seconds);
}

Tween TweenSystem::LocalPath(Transform& target, const std::vector<glm::vec3>& localPoints, float seconds,
                             int samplesPerSegment) {
    auto tween = Make(TweenState::Kind::LocalPath, target, seconds, "Path");
    const std::string& name = target.gameObject().name();
    if (localPoints.empty())
        world().log().Write("Path tween on " + name + ": no points; it stays where it is");
    if (samplesPerSegment < 1) {
        world().log().Write("Path tween on " + name + ": resolution " + std::to_string(samplesPerSegment) +
                            " is below 1; using 1");
        samplesPerSegment = 1;
    }
    std::vector<glm::vec3> points;
    points.reserve(localPoints.size() + 1);
    // The current position comes first, so the path has a point even when `localPoints` is empty.
    // Such a tween still runs its duration, writing the start position on each step, and then
    // completes.
    points.push_back(target.localPosition());
    points.insert(points.end(), localPoints.begin(), localPoints.end());
    tween->path.emplace(points, samplesPerSegment);
    return Start(std::move(tween));
}

void TweenSystem::Animate(float dt) {
    const int64_t frame = world().clock().frame();
    // By index: completions may start tweens (appended, and first moved next frame) or kill others.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        std::shared_ptr<TweenState> tween = _tweens[i]; // held: appending may move the list
        // An earlier completion in this same pass may have killed this tween, so done() is checked
        // again here. A tween made in frame 10 gets its first `dt` in frame 11.
        if (tween->done() || tween->createdFrame() == frame)
            continue;
        if (tween->Advance(dt) == TweenState::Step::Finished)
            Complete(*tween);
    }
    // Erasing waits until the loop is over, so that indexes stay valid while completions run.
    std::erase_if(_tweens, [](const std::shared_ptr<TweenState>& tween) { return tween->done(); });

    for (size_t i = 0; i < _animations.size(); ++i) {
        // The slot is null if the animation was unregistered since the last cleanup, even by one
        // stepped earlier in this loop.
        if (TweenAnimation* animation = _animations[i])
            animation->Advance(dt);
    }
    std::erase(_animations, nullptr);
}

void TweenSystem::Complete(TweenState& tween) {
    // Advance has already marked the tween done, so handlers see it as finished and it cannot
    // complete twice.
    tween.completed.Emit();
    tween.completed.DisconnectAll();
}

void TweenSystem::Register(TweenAnimation& animation) {
    // An animation listed twice would advance by twice the frame's time.
    if (std::find(_animations.begin(), _animations.end(), &animation) == _animations.end()) {
        _animations.push_back(&animation);
    }
}

void TweenSystem::Unregister(TweenAnimation& animation) {
    // Clearing the slot instead of erasing it keeps the later entries in place, so a running
    // Animate loop skips none of them. An animation that is not listed changes nothing.
    std::replace(_animations.begin(), _animations.end(), &animation, static_cast<TweenAnimation*>(nullptr));
}

int TweenSystem::activeCount() const {
    // A tween whose target was destroyed is not marked done until its next Advance, so the target
    // is checked as well.
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const auto& tween) { return !tween->done() && tween->targetAlive(); }));
}

} // namespace lr
