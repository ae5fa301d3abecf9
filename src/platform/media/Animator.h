#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Signal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

// One state of an animator. A state with a duration moves on to `next` by itself once it has run that long.
struct AnimatorState {
    AnimatorState() = default;
    AnimatorState(std::string name, float duration = 0.0f, std::string next = {})
        : name(std::move(name)), duration(duration), next(std::move(next)) {}

    std::string name;
    float duration = 0.0f; // game seconds; 0 holds the state until a trigger moves it
    std::string next;      // where a timed state goes; empty holds it
};

// Moves from state `from` to state `to` when `trigger` is set. An empty `from` means from any state (including
// `to` itself, which restarts it).
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
};

// A small state machine on named triggers that the scene defines, for the few animations the game drives (the
// rider's "on", "off" and "hit").
//
// Triggers are consumed on the next frame: a trigger set during frame N is looked at in the animator's update of
// frame N+1, which runs in its own OnLateFrame step (after followers and tweens). Each update takes at most one
// transition: any-state transitions first, then those from the current state, each in table order; the first
// whose trigger is pending wins and consumes that trigger. A trigger that no transition uses stays pending until
// it is reset or until a later state uses it. When no trigger moves it, a timed state that has run its duration
// moves to its `next`.
//
// Each time the animator becomes active it starts over in its first state (or `defaultState`); pending triggers
// are kept. Transitions naming unknown states are reported once, naming the object, and ignored.
class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(std::vector<AnimatorState> states, std::vector<AnimatorTransition> transitions)
        : states(std::move(states)), transitions(std::move(transitions)) {}
    // A copy keeps the state table and connections; it starts afresh with no pending triggers.
    Animator(const Animator& other);

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state
    // Told of each state entered by a transition or a timed move (not the start-over on activation).
    Signal<const std::string&> onStateEntered{"state-entered"};

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerPending(std::string_view name) const;

    // Empty when the animator has no states.
    const std::string& stateName() const { return _state; }
    // Game seconds in the current state.
    float stateTime() const { return _stateTime; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;

private:
    struct Pending {
        std::string name;
        int64_t setFrame;
    };

    bool HasState(std::string_view name) const;
    const AnimatorState* FindState(std::string_view name) const;
    // The pending trigger `name` set before this frame, or end.
    std::vector<Pending>::iterator Ready(std::string_view name);
    void Enter(const std::string& state);

    std::string _state;
    float _stateTime = 0.0f;
    std::vector<Pending> _pending;
};

} // namespace lr
