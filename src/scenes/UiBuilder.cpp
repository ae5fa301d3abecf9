/*
 * Makes each piece of screen as a child object with a UIRect, then adds what it shows or does.
 * Everything passes through Element, so the rect is in place before an image, text or button is
 * added.
 */
#include "scenes/UiBuilder.h"

#include <utility>

namespace lr {

GameObject* UiBuilder::Element(const std::string& name, GameObject& parent, const UIRect& rect) {
    GameObject* element = _world.CreateObject(name, &parent.transform());
    element->AddComponent<UIRect>(rect);
    return element;
}

// A panel that is not shown is still created, only inactive, so the caller can fill it now and
// activate it later.
GameObject* UiBuilder::Panel(const std::string& name, GameObject& parent, bool shown) {
    GameObject* panel = Element(name, parent, UIRect::Stretched());
    panel->SetActive(shown);
    return panel;
}

Image* UiBuilder::Picture(const std::string& name, GameObject& parent, const UIRect& rect, const std::string& sprite,
                          glm::vec4 color) {
    return Element(name, parent, rect)->AddComponent<Image>(sprite, color);
}

Text* UiBuilder::Label(const std::string& name, GameObject& parent, const UIRect& rect, std::string text,
                       float fontSize, glm::vec4 color) {
    return Element(name, parent, rect)->AddComponent<Text>(std::move(text), fontSize, color);
}

Button* UiBuilder::Control(const char* name, GameObject& parent, const UIRect& rect, const std::string& caption,
                           float fontSize, glm::vec4 color, Handler handler, const std::string& sprite) {
    GameObject* object = Element(name, parent, rect);
    object->AddComponent<Image>(sprite, color);
    auto* button = object->AddComponent<Button>(name);
    button->onClick.Connect(*button, std::move(handler));
    // The caption is a child stretched over the face, so it follows the control's size. A control
    // "Play" gets "PlayCaption"; an empty caption makes no object.
    if (!caption.empty())
        Label(std::string(name) + "Caption", *object, UIRect::Stretched(), caption, fontSize);
    return button;
}

void UiBuilder::Dim(GameObject& panel) {
    Picture("Dim", panel, UIRect::Stretched(), "", UiColors::kDim);
}

} // namespace lr
