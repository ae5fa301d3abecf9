#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace lr {

class Collider;
struct Contact;

using RoutineId = uint64_t;

// The physics callbacks a behaviour class overrides. The physics leaves out the pairs of colliders whose objects
// have no behaviour that could hear of them.
enum class PhysicsCallbacks : uint8_t {
    None = 0,
    Contact = 1 << 0, // OnContactEnter
    Trigger = 1 << 1, // OnTriggerEnter or OnTriggerExit
};
constexpr PhysicsCallbacks operator|(PhysicsCallbacks a, PhysicsCallbacks b) {
    return PhysicsCallbacks(uint8_t(a) | uint8_t(b));
}
constexpr bool Hears(PhysicsCallbacks set, PhysicsCallbacks kind) {
    return (uint8_t(set) & uint8_t(kind)) != 0;
}

// A component with an enabled flag and steps that the runtime calls, in this order over an object's life:
//   OnCreate      once, when the object is first active in the hierarchy, even if the behaviour is disabled;
//                 for a scene, all of them run before any OnSceneStart; for a copy, inside Instantiate
//   OnEnable      each time it becomes enabled on an object active in the hierarchy (after OnCreate)
//   OnSceneStart  once, before its first OnFrame, and only once it is enabled on an active object
//   OnFrame       every frame, in creation order, while enabled and active
//   OnLateFrame   every frame after spline followers and tweens have moved
//   OnDisable     each time it stops being enabled and active, and before OnDestroy
//   OnDestroy     when it is destroyed, if OnCreate ran
// Contact callbacks come after each physics step. They reach every behaviour of an active object, enabled or not,
// so that a behaviour can react to a contact by enabling itself.
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy keeps the enabled flag and the designer values of the derived class; none of the lifecycle state.
    Behaviour(const Behaviour& other)
        : Component(other), _physicsCallbacks(other._physicsCallbacks), _enabled(other._enabled) {}

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine: its first step runs at once, inside this call. A routine of an inactive object is not
    // started (a line is logged). Returns 0 when it ended within its first step or was not started.
    RoutineId StartRoutine(Routine routine);
    RoutineId StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // The physics callbacks of this behaviour's class (set when it is added to an object).
    PhysicsCallbacks physicsCallbacks() const { return _physicsCallbacks; }

    // The physics callbacks that class T, or a class between it and Behaviour, declares its own. `&T::OnX` names
    // Behaviour's own OnX, with Behaviour's member type, unless such a class declares one; a declared one that it
    // keeps protected or private cannot even be named from here, which tells the same.
    template <class T> static constexpr PhysicsCallbacks PhysicsCallbacksOf() {
        constexpr bool contact = !requires {
            { &T::OnContactEnter } -> std::same_as<void (Behaviour::*)(const Contact&)>;
        };
        constexpr bool enter = !requires {
            { &T::OnTriggerEnter } -> std::same_as<void (Behaviour::*)(Collider&)>;
        };
        constexpr bool exit = !requires {
            { &T::OnTriggerExit } -> std::same_as<void (Behaviour::*)(Collider&)>;
        };
        return (contact ? PhysicsCallbacks::Contact : PhysicsCallbacks::None) |
               (enter || exit ? PhysicsCallbacks::Trigger : PhysicsCallbacks::None);
    }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnSceneStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDestroy() {}
    virtual void OnContactEnter(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class World;

    PhysicsCallbacks _physicsCallbacks = PhysicsCallbacks::None;
    bool _enabled = true;
    bool _created = false;     // OnCreate ran
    bool _live = false;        // OnEnable ran and OnDisable has not run since
    bool _started = false;     // OnSceneStart ran
    bool _startQueued = false; // waiting for OnSceneStart in the next start pass
};

} // namespace lr
