/*
 * Steps a table-driven state machine once per late frame. SetTrigger only queues a name with a
 * frame stamp; OnLateFrame matches that queue against the transitions, and Enter switches state
 * and tells listeners. Bad names are reported at creation but stay in the tables, so each step
 * checks its target again before moving.
 */
#include "platform/media/Animator.h"

#include "platform/core/World.h"

#include <algorithm>

namespace lr {

Animator::Animator(const Animator& other)
    : Behaviour(other), states(other.states), transitions(other.transitions), defaultState(other.defaultState),
      onStateEntered(other.onStateEntered) {}

void Animator::SetTrigger(std::string_view name) {
    // A repeated set keeps the older stamp, so setting a trigger on every frame does not keep
    // postponing it.
    if (IsTriggerPending(name))
        return;
    // Without a world there is no clock to read; -1 lies before frame 0, so such a trigger is
    // ready at the first update.
    int64_t frame = attached() ? world().clock().frame() : -1;
    _pending.push_back({std::string(name), frame});
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(_pending, [&](const Pending& p) { return p.name == name; });
}

bool Animator::IsTriggerPending(std::string_view name) const {
    return std::any_of(_pending.begin(), _pending.end(), [&](const Pending& p) { return p.name == name; });
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& state : states) {
        if (state.name == name)
            return &state;
    }
    return nullptr;
}

std::vector<Animator::Pending>::iterator Animator::Ready(std::string_view name) {
    int64_t frame = world().clock().frame();
    return std::find_if(_pending.begin(), _pending.end(),
                        [&](const Pending& p) { return p.name == name && p.setFrame < frame; });
}

void Animator::OnCreate() {
    for (const AnimatorTransition& t : transitions) {
        if (!t.from.empty() && !HasState(t.from))
            Report("transition on " + t.trigger + " from unknown state " + t.from + " is ignored");
        if (!HasState(t.to))
            Report("transition on " + t.trigger + " to unknown state " + t.to + " is ignored");
    }
    for (const AnimatorState& s : states) {
        if (!s.next.empty() && !HasState(s.next))
            Report("state " + s.name + " moves on to unknown state " + s.next + "; it holds instead");
    }
    if (!defaultState.empty() && !HasState(defaultState))
        Report("default state " + defaultState + " is unknown; starting in the first state");
}

void Animator::OnEnable() {
    // An unknown default falls back to the first state. With no states the name stays empty, which
    // makes OnLateFrame return at once.
    _state = !defaultState.empty() && HasState(defaultState) ? defaultState
             : states.empty()                                ? std::string()
                                                             : states.front().name;
    _stateTime = 0.0f;
}

void Animator::Enter(const std::string& state) {
    _state = state;
    _stateTime = 0.0f;
    onStateEntered.Emit(_state);
}

void Animator::OnLateFrame() {
    if (_state.empty())
        return;
    _stateTime += world().clock().deltaTime();
    auto take = [&](bool anyState) {
        for (const AnimatorTransition& t : transitions) {
            if (t.from.empty() != anyState)
                continue;
            if (!anyState && t.from != _state)
                continue;
            if (!HasState(t.to))
                continue;
            auto trigger = Ready(t.trigger);
            if (trigger == _pending.end())
                continue;
            // Erased before Enter, so a listener that sets the same trigger again queues a new one
            // instead of being turned away as a duplicate. Its push_back could also invalidate
            // this iterator.
            _pending.erase(trigger);
            Enter(t.to);
            return true;
        }
        return false;
    };
    if (take(true) || take(false))
        return;
    const AnimatorState* current = FindState(_state);
    // Time beyond the duration is dropped: a 0.5 s state left at 0.52 s starts the next one at 0,
    // not 0.02.
    if (current && current->duration > 0.0f && _stateTime >= current->duration && HasState(current->next))
        Enter(current->next);
}

} // namespace lr
