#include "scenes/CarTemplates.h"

#include "platform/ui/ButtonNames.h"
#include "road/CarCollision.h"
#include "road/SpawnedCar.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace lr {
namespace {

// Over a long ride no car comes back onto the road out of nowhere. A car rides its own chunk, and one that reaches
// an end of its path stays there; an oncoming car that its follower rolls over at the start of its path drops
// under the road, out of sight and out of reach. The player waits at the start screen first, while the traffic
// rides on, then rides fast and slow by turns.
TEST(CarTemplatesTest, NoCarReappearsOnTheRoadOverALongRide) {
    constexpr int kWaitFrames = 20 * 60;
    constexpr int kRideFrames = 90 * 60;
    for (int level : {1, 12}) {
        SCOPED_TRACE("Level" + std::to_string(level));
        test::LevelFixture game;
        game.OpenLevel(level);
        game.input->Press(kWaitFrames, ButtonNames::StartButton);
        for (int frame = kWaitFrames + 30; frame < kWaitFrames + kRideFrames; frame += 240) {
            game.input->Down(frame, 270.0f, 700.0f);
            game.input->Up(frame + 150);
        }

        std::map<const SpawnedCar*, glm::vec3> last;
        std::set<const SpawnedCar*> stayedAtAnEnd;
        int rolledUnder = 0;
        for (int frame = 1; frame < kWaitFrames + kRideFrames; ++frame) {
            game.world.Frame();
            const float riderZ = game.rider().ZPosition();
            std::map<const SpawnedCar*, glm::vec3> now;
            for (const SpawnedCar* car : game.world.FindAll<SpawnedCar>()) {
                const glm::vec3 body = car->GameModel->transform().position();
                now[car] = body;
                const SplineFollower& follower = *car->gameObject().GetComponent<SplineFollower>();
                if (follower.percent() == 0.0 || follower.percent() == 1.0)
                    stayedAtAnEnd.insert(car);
                auto before = last.find(car);
                // A car knocked out of the traffic is the physics' to move.
                if (before == last.end() || car->GameModel->GetComponent<CarCollision>()->knockedOut())
                    continue;
                const float drive = std::abs(follower.followSpeed) * game.world.clock().deltaTime() * 1.5f + 0.05f;
                if (glm::distance(body, before->second) <= drive)
                    continue;
                const bool under = follower.percent() == 0.0 && std::abs(body.z - before->second.z) <= drive &&
                                   body.y < car->transform().position().y - 0.1f;
                EXPECT_TRUE(under) << car->gameObject().name() << " jumped from z " << before->second.z << " to z "
                                   << body.z << " (" << body.z - riderZ << " ahead of the rider) at frame " << frame;
                rolledUnder += under;
            }
            last = std::move(now);
        }
        EXPECT_GT(stayedAtAnEnd.size(), 5u) << "cars reached the ends of their paths";
        EXPECT_GT(rolledUnder, 0);
    }
}

} // namespace
} // namespace lr
