#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/ScreenRect.h"

#include <glm/glm.hpp>

#include <string>

namespace lr {

// A picture filling the UIRect of its object, drawn while enabled on an active object. The fill amount shows
// only a part of it, from the left edge: 1 the whole picture, 0.5 its left half, 0 nothing. The fill amount is
// always within [0, 1]: larger values are taken as 1, smaller as 0, and NaN as 0.
class Image : public Behaviour {
public:
    Image() = default;
    explicit Image(std::string sprite, glm::vec4 color = glm::vec4(1.0f)) : sprite(std::move(sprite)), color(color) {}

    std::string sprite;    // picture id; empty draws a plain tinted rectangle
    glm::vec4 color{1.0f}; // RGBA, 0..1
    // Takes the pointer while shown: a press on it reaches no control drawn below it (a panel over a screen).
    bool blocksPointer = false;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    // The part of `rect` that the fill amount shows.
    ScreenRect FilledRect(const ScreenRect& rect) const;

private:
    float _fillAmount = 1.0f;
};

} // namespace lr
