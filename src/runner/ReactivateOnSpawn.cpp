/*
 * Switches its object on when asked, unless ShouldReactivate is off.
 */
#include "runner/ReactivateOnSpawn.h"

#include "platform/core/GameObject.h"

namespace lr::Runner {

void ReactivateOnSpawn::Reactivate() {
    if (ShouldReactivate)
        gameObject().SetActive(true);
}

} // namespace lr::Runner
