/*
 * Reads named shader values, searching by string_view without building a std::string.
 */
#include "platform/media/Renderer.h"

namespace lr {

float Renderer::GetFloat(std::string_view name, float fallback) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? fallback : it->second;
}

} // namespace lr
