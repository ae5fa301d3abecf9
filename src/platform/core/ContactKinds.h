#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace lr {

class ContactInterest;
class GameObject;

// A set of contact kinds of one world, one bit each.
using ContactKindBits = uint64_t;

// One kind of object that a behaviour may react to the contacts of: those carrying a component of a type (as
// GetComponent finds it, so a derived type counts), or those with a tag.
struct ContactKind {
    const std::type_info* type = nullptr;         // null for a tag
    bool (*carries)(const GameObject&) = nullptr; // with `type`
    std::string tag;

    bool operator==(const ContactKind& other) const;
    bool Matches(const GameObject& object) const;
};

// The kinds of object that the contact interests of a world's behaviours name (see ContactInterest), numbered as
// they are first named, and which of them an object is. Each object keeps its own kinds
// (GameObject::contactKinds) and works them out again when its components or tag change, or when a kind is
// numbered after it last looked.
class ContactKinds {
public:
    static constexpr size_t kMaxKinds = 64;

    // The bits of the kinds the interest names, numbering those not seen before. 0 when there is no bit left for
    // one of them: the interest then counts as one in every contact.
    ContactKindBits Number(const ContactInterest& interest);
    // The kinds the object is.
    ContactKindBits Of(const GameObject& object) const;
    // Moves on each time a kind is numbered.
    uint32_t version() const { return _version; }

private:
    std::vector<ContactKind> _kinds; // bit i is _kinds[i]
    uint32_t _version = 1;
};

} // namespace lr
