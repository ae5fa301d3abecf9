#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/ClickEvent.h"

#include <string>

namespace lr {

// A control that calls its handlers when clicked. Its shape is the UIRect of its object. It can be clicked while
// it is enabled on an active object and `interactable`; replays and tests press it by its stable name.
//
// Handlers are copied with the button when a template is copied, so bind handlers that reach the scene's
// managers on demand (or bind them on the copy).
class Button : public Behaviour {
public:
    Button() = default;
    explicit Button(std::string name) : name(std::move(name)) {}

    std::string name; // stable control name, e.g. "StartButton"; empty uses the object's name
    bool interactable = true;
    ClickEvent onClick;

    // The name replays and tests press it by.
    const std::string& controlName() const;
    // Enabled on an active object and interactable.
    bool pressable() const { return interactable && isActiveAndEnabled(); }
    // Calls the handlers if the button is pressable; a handler's error is logged, naming the control. Returns
    // whether the click was taken.
    bool Click();
};

} // namespace lr
