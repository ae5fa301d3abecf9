#pragma once

#include "platform/core/ContactKinds.h"
#include "platform/core/GameObject.h"

#include <string>
#include <utility>
#include <vector>

namespace lr {

// What a behaviour's OnContactEnter reacts to (Behaviour::ContactsHeard). By default, a contact with anything. A
// behaviour that looks at the other object and reacts only to some names them: objects that carry a component of
// one of some types, or that have one of some tags. It is then told only of contacts with such an object, and the
// physics does not test the pairs that only it would have been told of. For example, what a fence reacts to:
//     return ContactInterest::Carrying<Vehicle, Animal>().OrTagged("Ball");
class ContactInterest {
public:
    // Contacts with anything.
    ContactInterest() = default;

    // Contacts with objects that carry a component of one of the types.
    template <class... T> static ContactInterest Carrying() {
        static_assert(sizeof...(T) > 0, "name at least one component type");
        ContactInterest interest;
        (interest._kinds.push_back({&typeid(T), &Carries<T>, {}}), ...);
        return interest;
    }
    // Contacts with objects that have the tag.
    static ContactInterest Tagged(std::string tag) { return ContactInterest().OrTagged(std::move(tag)); }
    // And with objects that have the tag.
    ContactInterest OrTagged(std::string tag) && {
        _kinds.push_back({nullptr, nullptr, std::move(tag)});
        return std::move(*this);
    }

    bool anything() const { return _kinds.empty(); }
    const std::vector<ContactKind>& kinds() const { return _kinds; }

private:
    template <class T> static bool Carries(const GameObject& object) { return object.GetComponent<T>() != nullptr; }

    std::vector<ContactKind> _kinds; // empty: anything
};

} // namespace lr
