#pragma once

namespace lr {

// How a tween's progress is shaped over its duration.
enum class Ease {
    Linear,
    OutQuad, // fast start, gentle arrival; the default of every tween
};

// Maps linear progress in [0, 1] to eased progress in [0, 1]; 0 and 1 map to themselves.
float EaseProgress(Ease ease, float t);

} // namespace lr
