/*
 * Checks how RoadBlock arrives at its length, one fresh world per row of a case table. The row
 * decides whether the block gets a path and whether that path has a box, and the captured log
 * shows whether a missing box was reported.
 */
#include "road/RoadBlock.h"

#include "platform/PlatformServices.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplinePath.h"

#include <gtest/gtest.h>

#include <memory>

namespace lr {
namespace {

TEST(RoadBlockTest, ABlockIsAsLongAsItsPathsBoxLessATenthOrItsLengthWithoutAPath) {
    struct Case {
        const char* what;
        bool path;
        bool box;
        float designerLength;
        float length;
    };
    const Case cases[] = {
        {"no path, default length", false, false, 200.0f, 200.0f},
        {"no path, own length", false, false, 75.0f, 75.0f},
        {"a path with a box 100 long", true, true, 200.0f, 99.9f},
        {"a path without a box", true, false, 120.0f, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto log = std::make_shared<CaptureSink>();
        World world;
        RegisterPlatformServices(world);
        world.log().AddSink(log);
        GameObject* block = world.CreateObject("Block");
        // The block stays off until its length, path and box are in place, so whatever runs at
        // switch-on sees the finished setup.
        block->SetActive(false);
        auto* road = block->AddComponent<RoadBlock>();
        road->length = c.designerLength;
        if (c.path) {
            GameObject* spline = world.CreateObject("Spline", &block->transform());
            spline->transform().SetLocalScale(glm::vec3(2.0f)); // the box's own size counts, not its scaled one
            // The path is 50 long and the box 100 deep, so the expected 99.9 can come from the
            // box's z size alone.
            road->spline = spline->AddComponent<SplinePath>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 50}});
            if (c.box)
                spline->AddComponent<BoxCollider>(glm::vec3(30.0f, 1.0f, 100.0f));
        }
        block->SetActive(true);
        EXPECT_FLOAT_EQ(road->Length(), c.length);
        // The message is due just when there is a path without a box.
        EXPECT_EQ(log->Contains("has no box collider to measure"), c.path && !c.box);
    }
}

} // namespace
} // namespace lr
