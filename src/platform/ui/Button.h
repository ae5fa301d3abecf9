#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Signal.h"

#include <string>

namespace lr {

// A control that fires onClick when clicked. Its shape is the UIRect of its object. It can be clicked while it is
// enabled on an active object and `interactable`; replays and tests press it by its stable name.
//
// A copy of a button made with its screen keeps the connections of owners inside that screen (they follow the
// copy) and of owners outside it. A handler that reaches the scene's managers on demand works for any copy.
class Button : public Behaviour {
public:
    Button() = default;
    explicit Button(std::string name) : name(std::move(name)) {}

    std::string name; // stable control name, e.g. "StartButton"; empty uses the object's name
    bool interactable = true;
    Signal<> onClick{"click"};

    // The name replays and tests press it by.
    const std::string& controlName() const;
    // Enabled on an active object and interactable.
    bool pressable() const { return interactable && isActiveAndEnabled(); }
    // Fires onClick if the button is pressable. Returns whether the click was taken.
    bool Click();
};

} // namespace lr
