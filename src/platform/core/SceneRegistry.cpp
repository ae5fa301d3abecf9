/*
 * Keeps scene builders in a map sorted by name, so names() comes out in alphabetical order, not in
 * order of registration.
 */
#include "platform/core/SceneRegistry.h"

#include <cassert>

namespace lr {

void SceneRegistry::Register(std::string name, Builder builder) {
    assert(!name.empty() && builder && "a scene needs a name and a builder");
    // A second Register under the same name replaces the builder in place, so a pointer from an
    // earlier Find sees the new one.
    _builders[std::move(name)] = std::move(builder);
}

bool SceneRegistry::Has(std::string_view name) const { return _builders.find(name) != _builders.end(); }

const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) const {
    auto it = _builders.find(name);
    return it == _builders.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> result;
    for (const auto& [name, builder] : _builders) result.push_back(name);
    return result;
}

} // namespace lr
