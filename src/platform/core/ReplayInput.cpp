#include "platform/core/ReplayInput.h"

#include <algorithm>

namespace lr {

ReplayInput::ReplayInput(Replay replay) : _replay(std::move(replay)) {
    // A parsed replay is already in frame order; a hand-built one may not be. Within a frame, order is kept.
    std::stable_sort(_replay.events.begin(), _replay.events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (_replay.endFrame)
        _lastFrame = *_replay.endFrame;
    else if (!_replay.events.empty())
        _lastFrame = _replay.events.back().first;
}

void ReplayInput::Poll(int64_t frame, std::vector<InputEvent>& events) {
    const auto first = std::lower_bound(_replay.events.begin(), _replay.events.end(), frame,
                                        [](const auto& entry, int64_t f) { return entry.first < f; });
    for (auto it = first; it != _replay.events.end() && it->first == frame; ++it)
        events.push_back(it->second);
}

bool ReplayInput::Finished(int64_t frame) const {
    return frame >= _lastFrame;
}

} // namespace lr
