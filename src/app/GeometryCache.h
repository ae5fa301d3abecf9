#pragma once

#include "platform/media/Mesh.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace lr {

// What the renderer made from each generated geometry (its GPU copy), kept while the geometry lives. Entries are
// found by the geometry's address but belong to the geometry itself through a weak handle: once a mesh is gone
// its entry is, even when a new mesh is later made at the same address with the same counts, and the new one
// gets an entry of its own. Needs no GL; `Value` is whatever the renderer keeps.
template <class Value> class GeometryCache {
public:
    // The entry of `geometry` (not null), made by `make(geometry)` the first time it is asked for.
    Value& Get(const std::shared_ptr<const MeshGeometry>& geometry,
               const std::function<Value(const MeshGeometry&)>& make) {
        auto found = _entries.find(geometry.get());
        if (found != _entries.end() && !found->second.source.expired())
            return found->second.value;
        if (found != _entries.end())
            _entries.erase(found); // a mesh made where a released one was
        Entry& entry = _entries.emplace(geometry.get(), Entry{geometry, make(*geometry)}).first->second;
        return entry.value;
    }

    // Releases the entries of geometry that is gone. Returns how many.
    size_t ForgetReleased() {
        return std::erase_if(_entries, [](const auto& entry) { return entry.second.source.expired(); });
    }

    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const MeshGeometry> source;
        Value value;
    };
    std::unordered_map<const MeshGeometry*, Entry> _entries;
};

} // namespace lr
