/*
 * Gives each distinct contact kind a bit and tests objects against the numbered kinds. Bits follow
 * list position, so kinds are only appended, never moved or removed.
 */
#include "platform/core/ContactKinds.h"

#include "platform/core/ContactInterest.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>

namespace lr {

bool ContactKind::operator==(const ContactKind& other) const {
    // A type kind never equals a tag kind. Types compare by type_info value, not by address.
    if (type || other.type)
        return type && other.type && *type == *other.type;
    return tag == other.tag;
}

bool ContactKind::Matches(const GameObject& object) const {
    return type ? carries(object) : object.CompareTag(tag);
}

ContactKindBits ContactKinds::Number(const ContactInterest& interest) {
    ContactKindBits bits = 0;
    for (const ContactKind& kind : interest.kinds()) {
        auto found = std::find(_kinds.begin(), _kinds.end(), kind);
        if (found == _kinds.end()) {
            assert(_kinds.size() < kMaxKinds && "more kinds of object named in contact interests than there are bits");
            // Kinds added earlier in this loop keep their bits.
            if (_kinds.size() >= kMaxKinds)
                return 0;
            _kinds.push_back(kind);
            // Makes the bits that objects have cached out of date, so they are worked out again.
            ++_version;
            found = _kinds.end() - 1;
        }
        bits |= ContactKindBits(1) << (found - _kinds.begin());
    }
    return bits;
}

ContactKindBits ContactKinds::Of(const GameObject& object) const {
    ContactKindBits bits = 0;
    for (size_t i = 0; i < _kinds.size(); ++i) {
        if (_kinds[i].Matches(object))
            bits |= ContactKindBits(1) << i;
    }
    return bits;
}

} // namespace lr
