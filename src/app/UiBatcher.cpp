/*
 * Sorts quads into draws by look and texture while keeping overlapping ones in order; _boxes runs
 * parallel to _batches, so both change together.
 */
#include "app/UiBatcher.h"

namespace lr {

void UiBatcher::Clear() {
    _batches.clear();
    _boxes.clear();
}

void UiBatcher::Add(uint32_t quad, int look, uint32_t texture, glm::vec2 min, glm::vec2 max) {
    const Box box{min, max};
    // Searches from the latest batch back, stopping at the first non-matching one that overlaps
    // the quad.
    for (size_t i = _batches.size(); i-- > 0;) {
        if (_batches[i].look == look && _batches[i].texture == texture) {
            _batches[i].quads.push_back(quad);
            _boxes[i].push_back(box);
            return;
        }
        bool covered = false;
        for (const Box& other : _boxes[i])
            covered = covered || other.Overlaps(box);
        if (covered)
            break;
    }
    _batches.push_back({look, texture, {quad}});
    _boxes.push_back({box});
}

} // namespace lr
