#pragma once

#include "platform/core/Object.h"

#include <cassert>
#include <memory>
#include <vector>

namespace lr {

class RefBase;

// While a template is being copied, every handle that gets copied (constructed or assigned) is noted here, so that
// the copying call can point the handles that refer inside the copied hierarchy at the copies. A noted handle that
// dies during the copy (a temporary in a hand-written copy constructor, a list that grew) is forgotten again.
// Only the runtime opens a scope.
class CloneScope {
public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    static void Note(RefBase* ref);
    static void Forget(RefBase* ref);
    const std::vector<RefBase*>& refs() const { return _refs; }

private:
    std::vector<RefBase*> _refs;
    CloneScope* _outer = nullptr;
};

// A handle to a scene object or component that reads as gone (null) once its target has been destroyed.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* target) { Retarget(target); }
    RefBase(const RefBase& other) : _target(other._target), _object(other._object) { CloneScope::Note(this); }
    RefBase& operator=(const RefBase& other) {
        _target = other._target;
        _object = other._object;
        CloneScope::Note(this);
        return *this;
    }
    ~RefBase() { CloneScope::Forget(this); }

    // The target is read through the weak pointer's count alone: handles are read every frame by every car, and
    // locking the weak pointer would cost two atomic updates each time for the same answer.
    Object* object() const { return _target.expired() ? nullptr : _object; }
    bool alive() const { return !_target.expired(); }
    void Reset() {
        _target.reset();
        _object = nullptr;
    }
    void Retarget(Object* target) {
        _target = target ? target->weak_from_this() : std::weak_ptr<Object>();
        _object = _target.expired() ? nullptr : target;
    }

private:
    std::weak_ptr<Object> _target;
    Object* _object = nullptr; // the target while _target has not expired; never read after
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(T* target) {
        Retarget(target);
        return *this;
    }

    // Null when the target is gone.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const {
        T* target = get();
        assert(target && "used a handle whose target is gone");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return alive(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
};

} // namespace lr
