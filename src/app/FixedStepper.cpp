#include "app/FixedStepper.h"

#include <algorithm>
#include <cmath>

namespace lr {

int FixedStepper::Advance(double elapsedSeconds) {
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds < 0.0)
        elapsedSeconds = 0.0;
    _pending += std::min(elapsedSeconds, kMaxFrameSeconds);
    // A hair of tolerance so that a display at exactly 60 Hz gets one step per frame despite rounding.
    int steps = static_cast<int>(std::floor((_pending + 1e-9) / kStepSeconds));
    _pending = std::max(0.0, _pending - steps * kStepSeconds);
    return steps;
}

} // namespace lr
