#include "platform/core/ScriptedInput.h"

#include <cassert>

namespace lr {

void ScriptedInput::At(int64_t frame, InputEvent event) {
    assert(frame >= 0 && "frames count from 0");
    _events.emplace(frame, std::move(event)); // a multimap inserts after equal keys, keeping queue order
}

void ScriptedInput::Poll(int64_t frame, std::vector<InputEvent>& events) {
    const auto [first, last] = _events.equal_range(frame);
    for (auto it = first; it != last; ++it)
        events.push_back(it->second);
}

} // namespace lr
