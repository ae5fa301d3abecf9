/*
 * Works out which UI objects are shown and turns pointer presses into button clicks. ShownCanvases
 * picks and sorts the outermost canvases, Visit walks each tree, and the queries collect what they
 * need in drawing order, searching backwards where the topmost match counts. AfterInput keeps the
 * button under a press in _pressed, and Release clicks it only if the same button is hit again.
 * The lists are rebuilt on each query, so they follow changes made between calls.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

// An inactive object, or one waiting to be destroyed, hides its whole subtree, because the walk
// stops before its children.
void Visit(GameObject& object, const std::function<void(GameObject&)>& visit) {
    if (!object.activeInHierarchy() || object.destroyPending())
        return;
    visit(object);
    // A copy: a visitor may not change the hierarchy, but the list must not move under us if it does.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        Visit(child->gameObject(), visit);
}

} // namespace

UISystem::UISystem(World& world) : FrameSystem(world) {
    // Looks the system up on each call instead of capturing this, so a world without a UISystem
    // gets an empty answer.
    world.SetControlLocator([&world](std::string_view name) -> std::optional<glm::vec2> {
        UISystem* ui = world.FindSystem<UISystem>();
        return ui ? ui->Locate(name) : std::nullopt;
    });
}

void UISystem::SetWindowSize(glm::vec2 size) {
    // One bad axis refuses the whole size: 0x960 leaves both width and height as they were. NaN
    // and infinity are refused too.
    if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f)) {
        world().log().Write("UI: window size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                            " ignored; keeping " + std::to_string(static_cast<int>(_windowSize.x)) + "x" +
                            std::to_string(static_cast<int>(_windowSize.y)));
        return;
    }
    _windowSize = size;
}

float UISystem::referenceScale() const {
    return Canvas::ScaleFactor(_windowSize, Canvas::kReferenceResolution, Canvas::kMatchWidthOrHeight);
}

std::vector<Canvas*> UISystem::ShownCanvases() const {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world().FindAll<Canvas>()) {
        if (!canvas->isActiveAndEnabled())
            continue;
        // A canvas inside another is drawn as part of the outer one.
        Transform* parent = canvas->transform().parent();
        // The search starts at the parent, so a canvas cannot find itself and be taken for a
        // nested one.
        if (parent && parent->gameObject().GetComponentInParent<Canvas>())
            continue;
        canvases.push_back(canvas);
    }
    // Must be stable: canvases with equal sortOrder keep the order in which FindAll gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void UISystem::ForEachShown(const std::function<void(GameObject&)>& visit) const {
    for (Canvas* canvas : ShownCanvases())
        Visit(canvas->gameObject(), visit);
}

std::vector<Button*> UISystem::ShownButtons() const {
    std::vector<Button*> buttons;
    for (Canvas* canvas : ShownCanvases()) {
        // A layer that covers what is under it takes their clicks away.
        if (canvas->blocksInputBelow)
            buttons.clear();
        // Runs after the clear, so a blocking canvas loses the buttons below it but keeps its own.
        Visit(canvas->gameObject(), [&](GameObject& object) {
            for (Button* button : object.GetComponents<Button>()) {
                if (button->isActiveAndEnabled())
                    buttons.push_back(button);
            }
        });
    }
    return buttons;
}

Button* UISystem::ButtonAt(glm::vec2 point) const {
    // What can take the pointer, in drawing order: pressable buttons, and images that block it (null).
    std::vector<std::pair<const UIRect*, Button*>> targets;
    for (Canvas* canvas : ShownCanvases()) {
        // A layer that covers what is under it takes their clicks away.
        if (canvas->blocksInputBelow)
            targets.clear();
        Visit(canvas->gameObject(), [&](GameObject& object) {
            const UIRect* rect = object.GetComponent<UIRect>();
            if (!rect)
                return;
            // With several pressable buttons on one object, the last one found takes the pointer.
            Button* pressable = nullptr;
            for (Button* button : object.GetComponents<Button>()) {
                if (button->pressable())
                    pressable = button;
            }
            const Image* image = object.GetComponent<Image>();
            // An object adds at most one target, and a pressable button goes before its own
            // blocking image. If its button is not pressable, the image can still block.
            if (pressable)
                targets.emplace_back(rect, pressable);
            else if (image && image->blocksPointer && image->isActiveAndEnabled())
                targets.emplace_back(rect, nullptr);
        });
    }
    // The last drawn target containing the point decides. A null entry ends the search there, so a
    // blocking image hides buttons drawn earlier.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->first->screenRect().Contains(point))
            return it->second;
    }
    return nullptr;
}

// Buttons that are shown but not pressable are found too, and covering images are not considered.
// A match without a UIRect is passed over for the next one below.
std::optional<glm::vec2> UISystem::Locate(std::string_view name) const {
    std::vector<Button*> buttons = ShownButtons();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if ((*it)->controlName() != name)
            continue;
        if (const UIRect* rect = (*it)->gameObject().GetComponent<UIRect>())
            return rect->screenRect().center();
    }
    return std::nullopt;
}

std::vector<std::string> UISystem::PressableButtonNames() const {
    std::vector<std::string> names;
    for (Button* button : ShownButtons()) {
        if (button->pressable())
            names.push_back(button->controlName());
    }
    return names;
}

void UISystem::Release(glm::vec2 pointer) {
    Button* pressed = _pressed.get();
    // Cleared before the click, so handlers run with no press pending and a release off the button
    // also ends the press.
    _pressed.Reset();
    // Hit-testing again means a button that was covered or stopped being pressable since the press
    // gets no click.
    if (pressed && ButtonAt(pointer) == pressed)
        pressed->Click();
}

void UISystem::AfterInput() {
    const Input& input = world().input();
    bool down = input.WentDown(0), up = input.WentUp(0);
    if (!down && !up)
        return;
    glm::vec2 pointer = input.pointer();
    // Both edges in one frame: held now means it came up and went down again, otherwise down and up.
    if (down && up && input.IsHeld(0)) {
        // The old press has to end first; storing the new one before this would let Release
        // consume it.
        Release(pointer);
        _pressed = ButtonAt(pointer);
        return;
    }
    // Down is handled before up, so a press and release within one frame make a complete click,
    // both tested at the same pointer position.
    if (down)
        _pressed = ButtonAt(pointer);
    if (up)
        Release(pointer);
}

} // namespace lr
