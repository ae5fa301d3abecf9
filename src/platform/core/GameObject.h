#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace lr {

class World;

// A named, tagged node of the scene with a transform and components. Create objects through the World.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name, bool isTemplate);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _active; }
    // True when this object and all its ancestors are active.
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Templates are held outside the live scene: their steps never run; copies are made from them.
    bool isTemplate() const { return _isTemplate; }
    // Destroy has been asked for; the object goes at the end of the frame (or when its delay is up).
    bool destroyPending() const { return _destroyPending; }

    Transform& transform() const { return *_transform; }
    World& world() const { return *_world; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its transform");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_copy_constructible_v<T>) {
            static_cast<Component*>(raw)->_cloner = [](const Component& source) -> std::shared_ptr<Component> {
                return std::make_shared<T>(static_cast<const T&>(source));
            };
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            Behaviour* behaviour = raw;
            behaviour->_hasFrame = Behaviour::DeclaresFrame<T>();
            behaviour->_hasLateFrame = Behaviour::DeclaresLateFrame<T>();
            behaviour->_physicsCallbacks = Behaviour::PhysicsCallbacksOf<T>();
            NarrowContacts(*behaviour);
        }
        Attach(std::move(component));
        return raw;
    }

    // First component of type T on this object, or null.
    template <class T> T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get()))
                return typed;
        }
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get()))
                found.push_back(typed);
        }
        return found;
    }

    // First T on this object or below it, depth first, root first. Inactive objects are skipped unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (Transform* child : _transform->children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // First T on this object or one of its ancestors, nearest first.
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>())
                return found;
        }
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return _components; }

    // The physics callbacks that some behaviour of this object overrides: what a contact or trigger event
    // delivered to this object could reach.
    PhysicsCallbacks physicsCallbacks() const { return _physicsCallbacks; }
    // With ContactWithSome: the kinds of object that some behaviour of this object hears contacts with.
    ContactKindBits kindsHeard() const { return _kindsHeard; }
    // The kinds of object, of those the world's contact interests name, that this object is.
    ContactKindBits contactKinds() const;

private:
    friend class World;

    void Attach(std::shared_ptr<Component> component);
    // Works physicsCallbacks() and kindsHeard() out again after components came or went; contactKinds() follows.
    void RefreshPhysicsCallbacks();
    // A behaviour whose OnContactEnter reacts to some objects only is told of those only.
    void NarrowContacts(Behaviour& behaviour);

    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (T* own : GetComponents<T>())
            found.push_back(own);
        for (Transform* child : _transform->children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }

    World* _world;
    std::string _name;
    std::string _tag;
    bool _active = true;
    bool _isTemplate;
    bool _destroyPending = false;
    bool _destroyed = false;
    bool _persistent = false;         // survives scene replacement (meaningful on roots)
    bool _awaitingActivation = false; // made by a running scene builder; its steps wait for the build to end
    uint64_t _serial = 0;             // creation order in the world
    PhysicsCallbacks _physicsCallbacks = PhysicsCallbacks::None;
    ContactKindBits _kindsHeard = 0;
    mutable ContactKindBits _contactKinds = 0;
    mutable uint32_t _contactKindsVersion = 0; // the world's kinds' version they were found at; 0: to be found
    Transform* _transform = nullptr;
    std::vector<std::shared_ptr<Component>> _components; // [0] is the transform
};

} // namespace lr
