#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace lr {

class Collider;
struct Contact;

using RoutineId = uint64_t;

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
        : Component(other), _enabled(other._enabled), _hasFrame(other._hasFrame), _hasLateFrame(other._hasLateFrame) {}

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
    friend class World;
    friend class GameObject;
    template <class T> friend struct FrameStepProbe;

    // Whether T, or a class between it and Behaviour, declares its own OnFrame / OnLateFrame.
    template <class T> static constexpr bool DeclaresFrame();
    template <class T> static constexpr bool DeclaresLateFrame();

    bool _enabled = true;
    bool _created = false;     // OnCreate ran
    bool _live = false;        // OnEnable ran and OnDisable has not run since
    bool _started = false;     // OnSceneStart ran
    bool _startQueued = false; // waiting for OnSceneStart in the next start pass
    bool _hasFrame = true;     // its class declares its own OnFrame (set when added)
    bool _hasLateFrame = true; // its class declares its own OnLateFrame
};

// Looks at T's frame steps from inside a class derived from it, where protected members can be named. `&Probe::OnFrame`
// names the nearest declaration on the way up from T: Behaviour's own when no class overrides it. A step that
// cannot be looked at (a private override, a final class) counts as declared, so it is always called.
template <class T> struct FrameStepProbe : T {
    static constexpr bool frame() {
        if constexpr (requires { &FrameStepProbe::OnFrame; })
            return !std::is_same_v<decltype(&FrameStepProbe::OnFrame), void (Behaviour::*)()>;
        else
            return true;
    }
    static constexpr bool lateFrame() {
        if constexpr (requires { &FrameStepProbe::OnLateFrame; })
            return !std::is_same_v<decltype(&FrameStepProbe::OnLateFrame), void (Behaviour::*)()>;
        else
            return true;
    }
};

template <class T> constexpr bool Behaviour::DeclaresFrame() {
    if constexpr (std::is_final_v<T>)
        return true;
    else
        return FrameStepProbe<T>::frame();
}

template <class T> constexpr bool Behaviour::DeclaresLateFrame() {
    if constexpr (std::is_final_v<T>)
        return true;
    else
        return FrameStepProbe<T>::lateFrame();
}

} // namespace lr
