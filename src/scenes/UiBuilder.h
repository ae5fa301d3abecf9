#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace lr {

// The colours the game's screens share.
namespace UiColors {
inline const glm::vec4 kWhite(1.0f);
inline const glm::vec4 kPanel(0.08f, 0.1f, 0.16f, 0.82f);
inline const glm::vec4 kDim(0.0f, 0.0f, 0.0f, 0.55f);
inline const glm::vec4 kGreen(0.2f, 0.72f, 0.35f, 1.0f);
inline const glm::vec4 kOrange(0.96f, 0.55f, 0.12f, 1.0f);
inline const glm::vec4 kGold(1.0f, 0.8f, 0.15f, 1.0f);
} // namespace UiColors

// Builds screen elements in reference pixels of the portrait canvas: panels, pictures, labels and named
// controls whose clicks reach the scene's managers when pressed, never through pointers taken at build time.
class UiBuilder {
public:
    // What a control does when clicked, given the control.
    using Handler = std::function<void(Button&)>;

    explicit UiBuilder(World& world) : _world(world) {}

    // A rect at one anchor point: its pivot `position` away from it.
    static UIRect At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
        return UIRect(anchor, position, size, pivot);
    }

    GameObject* Element(const std::string& name, GameObject& parent, const UIRect& rect);
    GameObject* Panel(const std::string& name, GameObject& parent, bool shown);
    Image* Picture(const std::string& name, GameObject& parent, const UIRect& rect, const std::string& sprite,
                   glm::vec4 color);
    Text* Label(const std::string& name, GameObject& parent, const UIRect& rect, std::string text, float fontSize,
                glm::vec4 color = UiColors::kWhite);
    // A control named `name`: a coloured face with a caption that calls `handler` when clicked.
    Button* Control(const char* name, GameObject& parent, const UIRect& rect, const std::string& caption,
                    float fontSize, glm::vec4 color, Handler handler, const std::string& sprite = "");
    // A dark veil over the whole of `panel`, under what it shows.
    void Dim(GameObject& panel);

    // A handler that finds the scene's `Manager` when pressed and calls `action` on it.
    template <class Manager, class Action> static Handler Reach(const char* managerName, Action action) {
        return [managerName, action](Button& button) {
            if (Manager* manager = button.world().Singleton<Manager>())
                action(*manager);
            else
                button.world().log().Write(std::string("No ") + managerName + " in the scene to take the press");
        };
    }

    World& world() const { return _world; }

private:
    World& _world;
};

} // namespace lr
