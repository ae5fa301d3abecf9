/*
 * Checks the order in which followers on one path are moved within a frame, and that enabling,
 * disabling or destroying a follower keeps the system's count right.
 */
#include "platform/spline/SplineSystem.h"

#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lr {
namespace {

TEST(SplineSystemTest, FollowersMoveInTheOrderTheyWereEnabledAndOneSwitchedOffMidPassStaysPut) {
    World world(1);
    world.Register<SplineSystem>();
    auto* path = world.CreateObject("Road")->AddComponent<SplinePath>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}});
    std::vector<std::string> arrivals;
    std::vector<SplineFollower*> followers;
    for (const char* name : {"A", "B", "C"}) {
        auto* follower = world.CreateObject(name)->AddComponent<SplineFollower>();
        follower->spline = path;
        follower->followSpeed = 10.0f;
        // The name is captured by value because the handler runs long after this loop variable is
        // gone.
        follower->onEndReached.Connect(*follower, [&arrivals, name](SplineFollower&) { arrivals.push_back(name); });
        followers.push_back(follower);
    }
    EXPECT_EQ(world.System<SplineSystem>().followerCount(), 3);
    followers[0]->SetEnabled(false);
    followers[0]->SetEnabled(true); // enabled again: now last in line
    followers[1]->onEndReached.Connect(*followers[1], [&](SplineFollower&) { followers[2]->SetEnabled(false); });

    // Ten units at speed 10 take one second, or 60 frames. The line is now B, C, A: B arrives and
    // switches C off before its turn, then A arrives.
    world.RunFrames(60);
    EXPECT_EQ(arrivals, (std::vector<std::string>{"B", "A"}));
    EXPECT_LT(followers[2]->percent(), 1.0);
    EXPECT_EQ(world.System<SplineSystem>().followerCount(), 2);

    world.Destroy(&followers[0]->gameObject());
    world.RunFrames(1);
    // Only B is left, since C is still disabled.
    EXPECT_EQ(world.System<SplineSystem>().followerCount(), 1);
}

} // namespace
} // namespace lr
