/*
 * Turns an element's anchors, pivot, position and size into a rectangle on the window. layout()
 * asks ContainerOf for the surrounding space, and that calls layout() on the nearest ancestor with
 * a rect, so the two climb the hierarchy until a canvas or the root gives a whole-window layout.
 * Nothing is cached, so a call reads the fields as they are now.
 */
#include "platform/ui/UIRect.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

#include <cmath>

namespace lr {

namespace {

// Each axis falls back on its own, so a NaN in x leaves a good y in use.
glm::vec2 Finite(glm::vec2 v, glm::vec2 fallback) {
    return {std::isfinite(v.x) ? v.x : fallback.x, std::isfinite(v.y) ? v.y : fallback.y};
}

// The whole window, in the canvas's reference pixels.
UIRect::Layout WindowLayout(glm::vec2 window, float scale) {
    UIRect::Layout root;
    root.scale = glm::vec2(scale);
    // A 1080x1920 window at scale 2 is 540x960 here; multiplying by the scale leads back to window
    // pixels.
    root.max = window / scale;
    return root;
}

UIRect::Layout CanvasLayout(const Canvas& canvas) {
    return WindowLayout(canvas.windowSize(), canvas.scaleFactor());
}

// Outside any canvas: the window, scaled as a canvas with the usual settings would be.
UIRect::Layout DefaultWindowLayout(World& world) {
    const UISystem& ui = world.System<UISystem>();
    return WindowLayout(ui.windowSize(), ui.referenceScale());
}

} // namespace

UIRect UIRect::Stretched(glm::vec4 margins) {
    UIRect rect;
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = glm::vec2(margins.x, margins.y);
    // Negative because the anchor box already fills the parent: margins (10, 20, 30, 40) in
    // 540x960 give size (-40, -60), so 500x900 starting at (10, 20).
    rect.size = glm::vec2(-(margins.x + margins.z), -(margins.y + margins.w));
    return rect;
}

UIRect::Layout UIRect::ContainerOf(const GameObject& object) {
    // Checked before the rect, so a UIRect on a canvas object has no say in its layout.
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return CanvasLayout(*canvas);
    if (const UIRect* rect = object.GetComponent<UIRect>())
        return rect->layout();
    if (Transform* parent = object.transform().parent())
        return ContainerOf(parent->gameObject());
    return DefaultWindowLayout(object.world());
}

UIRect::Layout UIRect::layout() const {
    const GameObject& object = gameObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return CanvasLayout(*canvas);
    Transform* parent = object.transform().parent();
    Layout in = parent ? ContainerOf(parent->gameObject()) : DefaultWindowLayout(object.world());

    glm::vec2 span = in.max - in.min;
    glm::vec2 lowAnchor = Finite(anchorMin, glm::vec2(0.5f));
    // An unusable high anchor collapses the box to the low anchor's point.
    glm::vec2 highAnchor = Finite(anchorMax, lowAnchor);
    glm::vec2 boxMin = in.min + lowAnchor * span;
    glm::vec2 boxSize = (highAnchor - lowAnchor) * span;
    glm::vec2 ownPivot = Finite(pivot, glm::vec2(0.5f));
    // Held at zero so that max never comes before min when margins exceed the parent.
    glm::vec2 ownSize = glm::max(boxSize + Finite(size, glm::vec2(0.0f)), glm::vec2(0.0f));
    glm::vec2 pivotPoint = boxMin + ownPivot * boxSize + Finite(anchoredPosition, glm::vec2(0.0f));

    Layout out;
    out.min = pivotPoint - ownPivot * ownSize;
    out.max = out.min + ownSize;
    // The object's scale acts about the pivot: a point q of this element is at pivot + s (q - pivot) in the parent.
    glm::vec2 s = glm::abs(Finite(glm::vec2(transform().localScale()), glm::vec2(1.0f)));
    out.scale = in.scale * s;
    // With parent scale 2, parent offset 0, pivot at 100 and s 0.5, scale is 1 and offset 100: the
    // pivot still lands on 200.
    out.offset = in.offset + in.scale * (pivotPoint - s * pivotPoint);
    return out;
}

ScreenRect UIRect::screenRect() const {
    return layout().screen();
}

} // namespace lr
