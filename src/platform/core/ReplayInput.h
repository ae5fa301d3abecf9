#pragma once

#include "platform/core/Input.h"
#include "platform/core/ReplayFile.h"

namespace lr {

// Plays a recorded replay back as the run's input.
class ReplayInput : public InputSource {
public:
    explicit ReplayInput(Replay replay);

    // The events recorded for `frame`, in file order. Polling a frame again gives its events again.
    void Poll(int64_t frame, std::vector<InputEvent>& events) override;
    // True once `frame` is the replay's last frame or later: its end frame when recorded, else its last event's.
    bool Finished(int64_t frame) const override;

    const Replay& replay() const { return _replay; }
    int64_t lastFrame() const { return _lastFrame; }

private:
    Replay _replay;
    int64_t _lastFrame = 0;
};

} // namespace lr
