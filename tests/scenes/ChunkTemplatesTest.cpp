#include "scenes/ChunkTemplates.h"

#include "platform/core/World.h"
#include "scenes/SceneTuning.h"
#include "support/ShippedTuning.h"

#include <gtest/gtest.h>

#include <vector>

namespace lr {
namespace {

// Where the trees of a chunk kind stand, in the chunk's space.
std::vector<glm::vec3> Trees(uint64_t seed) {
    World world(seed);
    const ChunkKind kind{"rolling", 90.0f, 2, 2.5f};
    GameObject* chunk = ChunkTemplates::Make(world, test::ShippedTuning(), kind, LevelSettings{}, {});
    std::vector<glm::vec3> trees;
    for (const Transform* child : chunk->transform().children()) {
        if (child->gameObject().name() != "Scenery")
            continue;
        for (const Transform* tree : child->children())
            trees.push_back(tree->localPosition());
    }
    return trees;
}

// The scenery is drawn from the game's one seeded generator, like every other random choice: a seed places the
// trees the same way on every machine, and another seed places them elsewhere. They stand on the verges.
TEST(ChunkTemplatesTest, TreesStandOnTheVergesWhereTheGamesSeedPutsThem) {
    const std::vector<glm::vec3> trees = Trees(7);
    ASSERT_EQ(trees.size(), 2u * SceneTuning::kTreesPerChunkSide);
    EXPECT_EQ(Trees(7), trees);
    EXPECT_NE(Trees(8), trees);
    for (const glm::vec3& tree : trees) {
        const bool onAVerge = tree.x < SceneTuning::kRoadLeft - SceneTuning::kKerbWidth - 1.0f ||
                              tree.x > SceneTuning::kRoadRight + SceneTuning::kKerbWidth + 1.0f;
        EXPECT_TRUE(onAVerge) << "a tree at x " << tree.x;
        EXPECT_GE(tree.z, 0.0f);
        EXPECT_LE(tree.z, 90.0f);
    }
}

} // namespace
} // namespace lr
