/*
 * Keeps an object's component list together with the summaries derived from it: which physics
 * callbacks its behaviours hear, and which contact kinds it is. AddComponent narrows a behaviour
 * first, then Attach links it, refreshes the summaries and tells the world. Contact kinds are
 * found lazily and cached against the version of the world's kind list.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ContactInterest.h"
#include "platform/core/World.h"

namespace lr {

GameObject::GameObject(World& world, std::string name, bool isTemplate)
    : _world(&world), _name(std::move(name)), _isTemplate(isTemplate) {
    auto transform = std::make_shared<Transform>();
    // Added directly rather than through Attach, so the transform takes index 0 and the world gets
    // no OnComponentAdded for it.
    _transform = transform.get();
    _transform->_gameObject = this;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components are shared, so one may outlive this object; it then reads as unattached.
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
    // Must be read before the flag changes, as the world is passed the earlier state.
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

void GameObject::SetTag(std::string tag) {
    _tag = std::move(tag);
    _contactKindsVersion = 0;
}

void GameObject::RefreshPhysicsCallbacks() {
    _physicsCallbacks = PhysicsCallbacks::None;
    _kindsHeard = 0;
    for (const auto& component : _components) {
        auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        // A destroyed behaviour stays in the list until the frame ends but no longer counts.
        if (behaviour && !behaviour->destroyed()) {
            _physicsCallbacks = _physicsCallbacks | behaviour->physicsCallbacks();
            _kindsHeard |= behaviour->kindsHeard();
        }
    }
    // The world's version starts at 1, so 0 never matches and forces a fresh lookup.
    _contactKindsVersion = 0;
}

void GameObject::NarrowContacts(Behaviour& behaviour) {
    if (!Hears(behaviour._physicsCallbacks, PhysicsCallbacks::Contact))
        return;
    ContactInterest interest = behaviour.ContactsHeard();
    if (interest.anything())
        return;
    ContactKindBits kinds = _world->contactKinds().Number(interest);
    if (kinds == 0)
        return; // no bits left to tell its kinds apart: it hears every contact
    behaviour._physicsCallbacks =
        Without(behaviour._physicsCallbacks, PhysicsCallbacks::Contact) | PhysicsCallbacks::ContactWithSome;
    behaviour._kindsHeard = kinds;
}

ContactKindBits GameObject::contactKinds() const {
    const ContactKinds& kinds = _world->contactKinds();
    // For example, bits cached at version 3 are reused until a new kind makes it 4.
    if (_contactKindsVersion != kinds.version()) {
        _contactKinds = kinds.Of(*this);
        _contactKindsVersion = kinds.version();
    }
    return _contactKinds;
}

} // namespace lr
