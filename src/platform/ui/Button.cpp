#include "platform/ui/Button.h"

#include "platform/core/World.h"

namespace lr {

const std::string& Button::controlName() const {
    return name.empty() ? gameObject().name() : name;
}

bool Button::Click() {
    if (!pressable())
        return false;
    World& w = world();
    std::string control = controlName();
    onClick.Invoke([&](const char* what) { w.log().Write("Error in click handler of " + control + ": " + what); });
    return true;
}

} // namespace lr
