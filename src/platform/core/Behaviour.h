#pragma once

#include "platform/core/Component.h"
#include "platform/core/ContactKinds.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace lr {

class Collider;
class ContactInterest;
struct Contact;

using RoutineId = uint64_t;

// The physics callbacks a behaviour class overrides. The physics leaves out the pairs of colliders whose objects
// have no behaviour that could hear of them.
enum class PhysicsCallbacks : uint8_t {
    None = 0,
    Contact = 1 << 0,         // OnContactEnter, about any collider
    ContactWithSome = 1 << 1, // OnContactEnter, about the kinds of object it names (ContactsHeard)
    Trigger = 1 << 2,         // OnTriggerEnter or OnTriggerExit
};
constexpr PhysicsCallbacks operator|(PhysicsCallbacks a, PhysicsCallbacks b) {
    return PhysicsCallbacks(uint8_t(a) | uint8_t(b));
}
constexpr PhysicsCallbacks Without(PhysicsCallbacks set, PhysicsCallbacks kind) {
    return PhysicsCallbacks(uint8_t(set) & ~uint8_t(kind));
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
//
// OnFrame and OnLateFrame are called only for classes that declare their own (found when the component is added),
// so that idle pickups and scenery cost the frame nothing.
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy keeps the enabled flag and the designer values of the derived class; none of the lifecycle state.
    Behaviour(const Behaviour& other)
        : Component(other), _physicsCallbacks(other._physicsCallbacks), _kindsHeard(other._kindsHeard),
          _enabled(other._enabled), _hasFrame(other._hasFrame), _hasLateFrame(other._hasLateFrame) {}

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
    // With ContactWithSome: the kinds of object whose contacts reach OnContactEnter.
    ContactKindBits kindsHeard() const { return _kindsHeard; }
    // Whether OnContactEnter is told of a contact with an object of these kinds.
    bool HearsContactWith(ContactKindBits otherKinds) const {
        return !Hears(_physicsCallbacks, PhysicsCallbacks::ContactWithSome) || (_kindsHeard & otherKinds) != 0;
    }

    // The physics callbacks that class T, or a class between it and Behaviour, declares its own.
    template <class T> static constexpr PhysicsCallbacks PhysicsCallbacksOf();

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
    // The objects whose contacts OnContactEnter reacts to, when not every contact: the behaviour is told of no
    // others, and the physics leaves out the pairs that nothing else hears. Asked once, when it is added.
    virtual ContactInterest ContactsHeard() const;

private:
    friend class World;
    friend class GameObject;
    template <class T> friend struct StepProbe;

    // Whether T, or a class between it and Behaviour, declares its own OnFrame / OnLateFrame.
    template <class T> static constexpr bool DeclaresFrame();
    template <class T> static constexpr bool DeclaresLateFrame();

    PhysicsCallbacks _physicsCallbacks = PhysicsCallbacks::None;
    ContactKindBits _kindsHeard = 0; // with ContactWithSome
    bool _enabled = true;
    bool _created = false;     // OnCreate ran
    bool _live = false;        // OnEnable ran and OnDisable has not run since
    bool _started = false;     // OnSceneStart ran
    bool _startQueued = false; // waiting for OnSceneStart in the next start pass
    bool _hasFrame = true;     // its class declares its own OnFrame (set when added)
    bool _hasLateFrame = true; // its class declares its own OnLateFrame
};

// Looks at T's steps and callbacks from inside a class derived from it, where protected members can be named.
// `&StepProbe::OnFrame` names the nearest declaration on the way up from T: Behaviour's own when no class overrides
// it. One that cannot be looked at (a private override, a final class) counts as declared, so it is always called.
template <class T> struct StepProbe : T {
    static constexpr bool frame() {
        if constexpr (requires { &StepProbe::OnFrame; })
            return !std::is_same_v<decltype(&StepProbe::OnFrame), void (Behaviour::*)()>;
        else
            return true;
    }
    static constexpr bool lateFrame() {
        if constexpr (requires { &StepProbe::OnLateFrame; })
            return !std::is_same_v<decltype(&StepProbe::OnLateFrame), void (Behaviour::*)()>;
        else
            return true;
    }
    static constexpr bool contactEnter() {
        if constexpr (requires { &StepProbe::OnContactEnter; })
            return !std::is_same_v<decltype(&StepProbe::OnContactEnter), void (Behaviour::*)(const Contact&)>;
        else
            return true;
    }
    static constexpr bool triggerEnter() {
        if constexpr (requires { &StepProbe::OnTriggerEnter; })
            return !std::is_same_v<decltype(&StepProbe::OnTriggerEnter), void (Behaviour::*)(Collider&)>;
        else
            return true;
    }
    static constexpr bool triggerExit() {
        if constexpr (requires { &StepProbe::OnTriggerExit; })
            return !std::is_same_v<decltype(&StepProbe::OnTriggerExit), void (Behaviour::*)(Collider&)>;
        else
            return true;
    }
};

template <class T> constexpr bool Behaviour::DeclaresFrame() {
    if constexpr (std::is_final_v<T>)
        return true;
    else
        return StepProbe<T>::frame();
}

template <class T> constexpr bool Behaviour::DeclaresLateFrame() {
    if constexpr (std::is_final_v<T>)
        return true;
    else
        return StepProbe<T>::lateFrame();
}

template <class T> constexpr PhysicsCallbacks Behaviour::PhysicsCallbacksOf() {
    if constexpr (std::is_final_v<T>) {
        return PhysicsCallbacks::Contact | PhysicsCallbacks::Trigger;
    } else {
        return (StepProbe<T>::contactEnter() ? PhysicsCallbacks::Contact : PhysicsCallbacks::None) |
               (StepProbe<T>::triggerEnter() || StepProbe<T>::triggerExit() ? PhysicsCallbacks::Trigger
                                                                            : PhysicsCallbacks::None);
    }
}

} // namespace lr
