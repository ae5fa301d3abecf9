#pragma once

#include <memory>

namespace lr {

// Common base of scene objects and components, so that one kind of handle can point at either.
// Every Object is owned through a std::shared_ptr by the runtime; handles hold weak references.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    // A copy is a new object with its own identity; nothing of the source's identity is copied.
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;
};

} // namespace lr
