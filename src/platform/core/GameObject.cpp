#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace lr {

GameObject::GameObject(World& world, std::string name, bool isTemplate)
    : _world(&world), _name(std::move(name)), _isTemplate(isTemplate) {
    auto transform = std::make_shared<Transform>();
    _transform = transform.get();
    _transform->_gameObject = this;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    for (auto& component : _components) component->_gameObject = nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        if (!t->gameObject()._active) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == _active) return;
    bool wasActive = activeInHierarchy();
    _active = active;
    _world->OnActiveChanged(*this, wasActive);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->_gameObject = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    RefreshPhysicsCallbacks();
    _world->OnComponentAdded(*this, *raw);
}

void GameObject::RefreshPhysicsCallbacks() {
    _physicsCallbacks = PhysicsCallbacks::None;
    for (const auto& component : _components) {
        auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        if (behaviour && !behaviour->destroyed())
            _physicsCallbacks = _physicsCallbacks | behaviour->physicsCallbacks();
    }
}

} // namespace lr
