#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Bounds.h"

#include <cstdint>

namespace lr {

// Base of behaviours that need the box their object takes up in the world: pooled objects (to recycle them once
// out of sight), scrolling layers (to know their width). The box comes from the object's own collider or its own
// renderer, as `BoundsBasedOn` says.
class ObjectBounds : public Behaviour {
public:
    enum class Source : int32_t { Collider, Renderer };

    Source BoundsBasedOn = Source::Collider;

    // The world box of the object now. An object without the collider or renderer asked for is taken as a point
    // at its position, and that is logged once.
    virtual Bounds GetBounds() const;

private:
    mutable bool _warned = false;
};

} // namespace lr
