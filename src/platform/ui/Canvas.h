#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

namespace lr {

// The root of a screen layout. Its rects are laid out in reference pixels of a 540x960 portrait screen and scaled
// to the window. Matching the width or height, the scale factor blends the width ratio and the height ratio
// (geometrically) by `matchWidthOrHeight`, 0 following the width and 1 the height. Expanding, it is the smaller of
// the two ratios, so that the whole reference screen fits in any window: a layout that is clean at 540x960 spreads
// out, never in, on a wider or taller window, landscape included. At the reference size the scale is 1. The whole
// window is the canvas's rect, so a rect stretched over its parent fills the window whatever its shape.
//
// Canvases are drawn in ascending `sortOrder`, ties in creation order; later ones are on top. A canvas inside
// another is laid out afresh from the window and drawn as part of the outer one.
class Canvas : public Behaviour {
public:
    enum class ScaleMode { MatchWidthOrHeight, Expand };

    static constexpr glm::vec2 kReferenceResolution{540.0f, 960.0f};
    static constexpr float kMatchWidthOrHeight = 0.5f; // width and height ratios count alike

    glm::vec2 referenceResolution = kReferenceResolution;
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = kMatchWidthOrHeight;
    int sortOrder = 0;
    // A layer that covers everything drawn before it (a full-screen ad): while it is shown, the buttons of the
    // canvases under it take no clicks and cannot be pressed by name.
    bool blocksInputBelow = false;

    // Window pixels per reference pixel.
    float scaleFactor() const;
    // The window size the canvas is laid out for, from the world's UISystem.
    glm::vec2 windowSize() const;

    // The scale factor for a window size, with these settings.
    static float ScaleFactor(glm::vec2 window, glm::vec2 reference, float match,
                             ScaleMode mode = ScaleMode::MatchWidthOrHeight);

protected:
    void OnCreate() override;
};

} // namespace lr
