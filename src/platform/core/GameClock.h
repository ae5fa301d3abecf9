#pragma once

#include <cassert>
#include <cstdint>

namespace lr {

// Game time and real time. A frame is a fixed 1/60 s of real time; game time advances by that times the time scale.
class GameClock {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr float kDefaultFixedDeltaTime = 0.02f; // game seconds per physics step, unless changed

    double time() const { return _time; }          // game seconds since the world began
    float deltaTime() const { return _deltaTime; } // game seconds of the current frame (0 while the scale is 0)
    double realTime() const { return _realTime; }  // real seconds since the world began; ignores the scale
    int64_t frame() const { return _frame; }       // the current frame, from 0; -1 before the first frame
    float timeScale() const { return _timeScale; }
    float fixedDeltaTime() const { return _fixedDeltaTime; } // game seconds per physics step

    void SetTimeScale(float scale) {
        assert(scale >= 0.0f && "time scale cannot be negative");
        _timeScale = scale < 0.0f ? 0.0f : scale;
    }
    void SetFixedDeltaTime(float seconds) {
        assert(seconds > 0.0f && "the physics step must be positive");
        if (seconds > 0.0f)
            _fixedDeltaTime = seconds;
    }

    // Runtime side: begins the next frame.
    void Tick() {
        ++_frame;
        _realTime = static_cast<double>(_frame + 1) * kFrameSeconds;
        _deltaTime = static_cast<float>(kFrameSeconds * _timeScale);
        _time += kFrameSeconds * _timeScale;
    }

private:
    double _time = 0.0;
    float _deltaTime = 0.0f;
    double _realTime = 0.0;
    int64_t _frame = -1;
    float _timeScale = 1.0f;
    float _fixedDeltaTime = kDefaultFixedDeltaTime;
};

} // namespace lr
