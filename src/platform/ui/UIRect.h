#pragma once

#include "platform/core/Component.h"
#include "platform/ui/ScreenRect.h"

#include <glm/glm.hpp>

namespace lr {

// Places a UI element in its parent's rect (the nearest ancestor with a UIRect, or the whole window at a Canvas),
// in reference pixels. Coordinates are the window's: x to the right, y down, so anchor (0, 0) is the parent's
// top-left corner and (1, 1) its bottom-right.
//
// The anchors mark a box in the parent, as fractions of its size. The element's size is the anchor box's size
// plus `size`: with equal anchors `size` is simply the size; with anchors spread over the parent, 0 fills the box
// exactly. The element's `pivot` (fractions of its own size) sits at the same fractions of the anchor box, moved
// by `anchoredPosition`.
//
// The object's local scale (x and y, sign ignored, so a mirrored switch keeps its place) shrinks or grows the
// element and everything under it about its pivot. Rotation is not applied.
class UIRect : public Component {
public:
    UIRect() = default;
    // An element of `size` whose pivot is `anchoredPosition` away from the single anchor point `anchor`.
    UIRect(glm::vec2 anchor, glm::vec2 anchoredPosition, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f))
        : anchorMin(anchor), anchorMax(anchor), pivot(pivot), anchoredPosition(anchoredPosition), size(size) {}

    // An element filling its parent, less the margins (left, top, right, bottom) in reference pixels.
    static UIRect Stretched(glm::vec4 margins = glm::vec4(0.0f));

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 size{100.0f, 100.0f};

    // Where the element is on the window, in window pixels.
    ScreenRect screenRect() const;

    // The element's rect in its own reference pixels and how they map to the window: window = offset + scale *
    // local. For laying out children.
    struct Layout {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        ScreenRect screen() const { return {offset + scale * min, offset + scale * max}; }
    };
    Layout layout() const;
    // The rect that children of `object` are laid out in: its own UIRect's, its canvas's, or an ancestor's.
    static Layout ContainerOf(const GameObject& object);
};

} // namespace lr
