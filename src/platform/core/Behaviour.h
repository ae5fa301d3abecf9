#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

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
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy keeps the enabled flag and the designer values of the derived class; none of the lifecycle state.
    Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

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

    bool _enabled = true;
    bool _created = false;     // OnCreate ran
    bool _live = false;        // OnEnable ran and OnDisable has not run since
    bool _started = false;     // OnSceneStart ran
    bool _startQueued = false; // waiting for OnSceneStart in the next start pass
};

} // namespace lr
