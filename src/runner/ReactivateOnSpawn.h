#pragma once

#include "platform/core/Behaviour.h"

namespace lr::Runner {

// Switches its object on again when its pooled parent is spawned: a coin of a row that was picked in an earlier
// life of the row comes back with it. Only direct children of the spawned object are looked at.
class ReactivateOnSpawn : public Behaviour {
public:
    bool ShouldReactivate = true;

    virtual void Reactivate();
};

} // namespace lr::Runner
