/*
 * Resolves the control's name and fires onClick; a taken click returns true even without handlers.
 */
#include "platform/ui/Button.h"

#include "platform/core/World.h"

namespace lr {

const std::string& Button::controlName() const {
    return name.empty() ? gameObject().name() : name;
}

bool Button::Click() {
    if (!pressable())
        return false;
    onClick.Emit();
    return true;
}

} // namespace lr
