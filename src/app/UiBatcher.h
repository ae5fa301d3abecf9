#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace lr {

// Puts the UI's quads, given in drawing order, into as few draws as that order allows, touching no GL. A quad
// joins the latest draw of its look and texture unless a quad of a draw after that one overlaps it (then it
// would come out under something it must cover), so a screen of boxes, pictures and labels side by side takes a
// draw a look, not one each time the look changes. Within a draw the quads keep their order.
class UiBatcher {
public:
    struct Batch {
        int look = 0;
        uint32_t texture = 0;
        std::vector<uint32_t> quads; // the quads' numbers, in the order they were added
    };

    void Clear();
    // Quad number `quad`, of `look` and `texture`, covering the window pixels from `min` to `max`.
    void Add(uint32_t quad, int look, uint32_t texture, glm::vec2 min, glm::vec2 max);
    const std::vector<Batch>& batches() const { return _batches; }

private:
    struct Box {
        glm::vec2 min, max;
        bool Overlaps(const Box& other) const {
            return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
        }
    };
    std::vector<Batch> _batches;
    std::vector<std::vector<Box>> _boxes; // per batch, what its quads cover
};

} // namespace lr
