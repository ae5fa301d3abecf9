/*
 * Keeps the fill amount in range and cuts a rectangle's width by it: at 0.25, x from 100 to 300
 * ends at 150.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace lr {

void Image::SetFillAmount(float amount) {
    // NaN is tested first because clamp would let it through.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

ScreenRect Image::FilledRect(const ScreenRect& rect) const {
    ScreenRect filled = rect;
    filled.max.x = rect.min.x + (rect.max.x - rect.min.x) * _fillAmount;
    return filled;
}

} // namespace lr
