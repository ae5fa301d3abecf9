/*
 * Decides whether a handler's owner may be called at this moment and logs what a handler threw;
 * Signal::Emit uses the two around its calls.
 */
#include "platform/core/Signal.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <string>

namespace lr::signal_detail {

bool Receives(const Component& owner) {
    if (owner.destroyed() || !owner.attached())
        return false;
    const GameObject& object = owner.gameObject();
    return !object.isTemplate() && !object.world().tearingDown();
}

void ReportError(const Component& owner, const char* signal, const char* what) {
    // An unattached owner gives no world to log to, so the error is dropped.
    if (!owner.attached())
        return;
    owner.world().log().Write(std::string("Error in ") + signal + " handler of " + owner.gameObject().name() + ": " +
                              what);
}

} // namespace lr::signal_detail
