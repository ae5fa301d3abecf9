#pragma once

#include "platform/core/Object.h"

#include <memory>
#include <string_view>

namespace lr {

class GameObject;
class Transform;
class World;

// Anything attached to a scene object. The object owns its components.
class Component : public Object {
public:
    Component() = default;
    // A copied component belongs to no object until the runtime attaches it.
    Component(const Component& other) : Object(other) {}
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const;
    Transform& transform() const;
    World& world() const;
    bool attached() const { return _gameObject != nullptr; }
    bool destroyed() const { return _destroyed; }

    // Writes one diagnostic line about this component to its world's log: "<Class> on <object>: <message>".
    void Report(std::string_view message) const;

private:
    friend class GameObject;
    friend class World;
    using Cloner = std::shared_ptr<Component> (*)(const Component&);

    GameObject* _gameObject = nullptr;
    bool _destroyed = false;  // destroy carried out; removed from its object at the end of the frame
    Cloner _cloner = nullptr; // set by AddComponent, used by Instantiate
};

} // namespace lr
