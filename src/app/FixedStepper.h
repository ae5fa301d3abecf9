#pragma once

namespace lr {

// Turns the real time between display frames into whole logic frames of 1/60 s, carrying the remainder over.
// A long stall (a dragged window, a debugger) counts as at most a quarter of a second, so the game never
// races to catch up.
class FixedStepper {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr double kMaxFrameSeconds = 0.25;

    // Adds the real seconds since the last display frame and returns how many logic frames are due. Negative or
    // non-finite times count as none.
    int Advance(double elapsedSeconds);
    // Seconds carried to the next display frame, less than one step.
    double pending() const { return _pending; }

private:
    double _pending = 0.0;
};

} // namespace lr
