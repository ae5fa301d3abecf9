#pragma once

#include "platform/core/Input.h"
#include "platform/core/Random.h"

#include <string>
#include <vector>

namespace lr {

// A restless player for the soak: holds and releases, drags, taps with one or two fingers, presses the game's
// controls and its input buttons at random, on a screen of the given size. The same seed gives the same input.
class RandomInput : public InputSource {
public:
    RandomInput(uint64_t seed, std::vector<std::string> controls, std::vector<std::string> keys, float screenWidth,
                float screenHeight);

    void Poll(int64_t frame, std::vector<InputEvent>& events) override;

private:
    void Pointer(std::vector<InputEvent>& events);
    void Touches(std::vector<InputEvent>& events);

    Random _random;
    std::vector<std::string> _controls;
    std::vector<std::string> _keys;
    float _width;
    float _height;

    bool _held = false;
    float _x = 0.0f;
    float _y = 0.0f;
    std::vector<int> _fingers; // touching now
    int _nextFinger = 0;
    int64_t _lastFrame = -1;
};

} // namespace lr
