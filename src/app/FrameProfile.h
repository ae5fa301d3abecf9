#pragma once

#include <string>
#include <vector>

namespace lr {

// Times of the logic and the drawing per frame, in milliseconds, for --profile.
class FrameProfile {
public:
    void AddLogic(double ms) { _logic.push_back(ms); }
    void AddDraw(double ms) { _draw.push_back(ms); }
    void SetFirstFrame(double ms) { _firstFrame = ms; }

    // The value below which `fraction` (0..1) of the samples lie (nearest rank); 0 with no samples.
    static double Percentile(std::vector<double> samples, double fraction);

    // "logic p50 0.21 ms, p99 0.48 ms over 240 frames; draw p50 ..., first frame drawn 310 ms after start".
    std::string Report() const;

private:
    std::vector<double> _logic;
    std::vector<double> _draw;
    double _firstFrame = -1.0;
};

} // namespace lr
