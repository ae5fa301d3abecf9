#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScreenRect.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

class Button;
class Canvas;
class GameObject;

// Hit-tests the pointer against the buttons on the screen, and knows the window size the canvases are laid out
// for (540x960 until the window says otherwise). Once registered it is the world's control locator, so that
// "press NAME" events click the centre of the named button.
//
// What is on screen: the active objects under the canvases (enabled Canvas components on active objects, in
// ascending sort order, ties in creation order), each canvas's tree in depth-first order, parents before
// children and siblings in order. Later is drawn on top.
//
// A click is mouse button 0 going down and coming up over the same button, in one frame or over several; it
// goes to the topmost pressable (enabled, active, interactable) button under the pointer, and its handlers run
// in this system's AfterInput step, right after the frame's input is taken. An image that blocks the pointer
// takes the click from the buttons below it. Buttons of hidden objects cannot be clicked, nor those under a shown
// canvas that blocks the input below it (Canvas::blocksInputBelow). Touches are not
// hit-tested: the window hands taps on as mouse button 0.
class UISystem : public FrameSystem {
public:
    explicit UISystem(World& world);

    int order() const override { return 0; }
    void AfterInput() override;

    glm::vec2 windowSize() const { return _windowSize; }
    // Window pixels. A size that is not positive is logged and ignored.
    void SetWindowSize(glm::vec2 size);
    // Window pixels per pixel of the 540x960 reference screen, as a canvas with the usual settings scales its
    // layout to this window. Drags are measured in reference pixels by it, so that the same gesture steers the
    // same on every screen.
    float referenceScale() const;

    // Each UI object on screen, in drawing order.
    void ForEachShown(const std::function<void(GameObject&)>& visit) const;
    // Enabled buttons on active objects under a canvas, in drawing order; none under a shown canvas that blocks
    // the input below it.
    std::vector<Button*> ShownButtons() const;
    // The topmost pressable button at a window point, or null (also when a blocking image lies over it).
    Button* ButtonAt(glm::vec2 point) const;
    // The window centre of the topmost shown button named `name`.
    std::optional<glm::vec2> Locate(std::string_view name) const;
    // Names of the pressable buttons on screen, in drawing order (for the run summary).
    std::vector<std::string> PressableButtonNames() const;

private:
    std::vector<Canvas*> ShownCanvases() const; // in drawing order
    void Release(glm::vec2 pointer);

    glm::vec2 _windowSize{540.0f, 960.0f};
    Ref<Button> _pressed; // the button under the pointer when button 0 went down
};

} // namespace lr
