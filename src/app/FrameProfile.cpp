/*
 * Turns the collected frame times into a one-line text report, picking percentiles by nearest rank
 * so a reported time is one that was measured.
 */
#include "app/FrameProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lr {

double FrameProfile::Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    // Rank counts from 1 and rounds up: 240 samples at 0.99 give 237.6, so rank 238 and index 237.
    // A fraction of 0 is lifted to rank 1, the smallest sample.
    double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(samples.size()));
    size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
    return samples[std::min(index, samples.size() - 1)];
}

std::string FrameProfile::Report() const {
    char text[320];
    auto part = [&](const char* name, const std::vector<double>& samples) {
        if (samples.empty())
            return std::string(name) + " not measured";
        std::snprintf(text, sizeof text, "%s p50 %.3f ms, p99 %.3f ms over %zu frames", name, Percentile(samples, 0.5),
                      Percentile(samples, 0.99), samples.size());
        // Copied out because the next part overwrites the shared buffer.
        return std::string(text);
    };
    std::string report = "Profile: " + part("logic", _logic) + "; " + part("draw", _draw);
    if (_firstFrame >= 0.0) {
        std::snprintf(text, sizeof text, "; first frame drawn %.0f ms after start", _firstFrame);
        report += text;
    }
    return report;
}

} // namespace lr
