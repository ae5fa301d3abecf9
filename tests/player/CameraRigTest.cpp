#include "player/CameraRig.h"

#include "enemy/EnemyScene.h"
#include "platform/media/Camera.h"
#include "platform/media/CameraState.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lr {
namespace {

using test::LevelFixture;
using test::LevelOptions;

// The chunk kind of the game's level file with the tallest hills, and of those the steepest.
std::string SteepestKind() {
    const ChunkKind* steepest = nullptr;
    auto slope = [](const ChunkKind& kind) { return kind.hills * kind.hillHeight / kind.length; };
    for (const ChunkKind& kind : test::Levels()->chunkKinds()) {
        if (!steepest || kind.hillHeight > steepest->hillHeight ||
            (kind.hillHeight == steepest->hillHeight && slope(kind) > slope(*steepest)))
            steepest = &kind;
    }
    return steepest ? steepest->name : "";
}

// Every chunk of every level of that kind, with no traffic and no enemy to get in the way.
LevelOptions SteepRoad() {
    LevelOptions options = LevelOptions::WithoutTraffic();
    options.levels = [](nlohmann::json& file) {
        for (nlohmann::json& level : file["levels"])
            level["chunkKinds"] = {SteepestKind()};
    };
    options.scene = [](World& world) { world.FindFirst<EnemySpawner>(true)->enemyPrefabs.clear(); };
    return options;
}

// Where a world point shows in a portrait window: 0 at the top, 1 at the bottom.
float ScreenHeightOf(const Camera& camera, glm::vec3 point) {
    const glm::vec4 clip = camera.ProjectionMatrix(540.0f / 960.0f) * camera.ViewMatrix() * glm::vec4(point, 1.0f);
    return 0.5f - 0.5f * clip.y / clip.w;
}

// The road's mean rise ahead of the rider, in degrees, over the stretch the view reads it from.
float RiseAhead(LevelFixture& game) {
    const glm::vec3 rider = game.rider().transform().position();
    const glm::vec3 ahead = game.road().PointAlongRoad(rider, game.data->tuning().camera.lookAhead);
    return glm::degrees(std::atan2(ahead.y - rider.y, ahead.z - rider.z));
}

// Riding the steepest road flat out, over hill after hill and across chunks: the view turns by no more than a third
// of a degree a frame, yet looks up into each climb and down over each crest; the rider stays low in the
// picture, held or released.
TEST(CameraRigTest, TheViewTiltsSmoothlyAlongTheSteepestRoadWithTheRiderLowInThePicture) {
    LevelFixture game(SteepRoad());
    game.OpenLevel(12);
    game.Start();
    game.Press(270.0f);
    const Camera& camera = *game.rider().MainCamera;
    float last = DescribeMainCamera(game.world)->pitch;
    float steepestTurn = 0.0f;
    float lowest = 0.0f, highest = 1.0f;    // where the rider shows
    float onClimbs = 0.0f, onCrests = 0.0f; // the view's pitch, summed
    int climbs = 0, crests = 0;
    const int frames = 2000; // over three chunks
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == frames / 2)
            game.input->Up(game.next());
        game.world.Frame();
        const float pitch = DescribeMainCamera(game.world)->pitch;
        steepestTurn = std::max(steepestTurn, std::abs(pitch - last));
        last = pitch;
        const float rise = RiseAhead(game);
        if (rise > 8.0f)
            ++climbs, onClimbs += pitch;
        if (rise < -8.0f)
            ++crests, onCrests += pitch;
        const float riderAt = ScreenHeightOf(camera, game.rider().transform().TransformPoint({0.0f, 1.0f, 0.0f}));
        lowest = std::max(lowest, riderAt);
        highest = std::min(highest, riderAt);
    }
    EXPECT_GE(game.log->Count("Go To next Spline"), 3);
    EXPECT_LE(steepestTurn, 0.34f) << "degrees in one frame";
    ASSERT_GT(climbs, 60);
    ASSERT_GT(crests, 60);
    EXPECT_LT(onClimbs / climbs, game.data->tuning().camera.pitch - 1.5f) << "looking up into the climbs";
    EXPECT_GT(onCrests / crests, game.data->tuning().camera.pitch + 1.5f) << "looking down over the crests";
    EXPECT_GT(highest, 0.62f) << "the rider low in the picture";
    EXPECT_LT(lowest, 0.9f) << "but in it";
}

// The camera sits on its rig, and what moves it moves it there. The enemy's death pulls it 10 units back along
// the rig's z while the rig rides on with the rider, and puts it back; the win swings it round to face the
// rider from ahead, and the rig carries it along as the rider coasts on.
TEST(CameraRigTest, TheEnemysPullBackAndTheWinsSwingMoveTheCameraOnItsRig) {
    test::EnemyWorld game;
    game.Start();
    Transform& view = Camera::Main(game.world)->transform();
    auto fromRider = [&] { return view.position() - game.rider().transform().position(); };
    const glm::vec3 behind = fromRider();
    ASSERT_LT(behind.z, -5.0f);

    game.enemy()->isDestroyed = true;
    game.RunSeconds(0.5); // in the slow motion
    EXPECT_NEAR(glm::distance(fromRider(), behind - glm::vec3(0.0f, 0.0f, Enemy::kCameraPullBack)), 0.0f, 0.05f)
        << "pulled back on the rig, which keeps up with the rider";
    ASSERT_TRUE(game.RunUntil([&] { return !game.controller().isGameStarted; }, 200)) << "the one enemy: a win";
    EXPECT_NEAR(glm::distance(fromRider(), behind), 0.0f, 0.05f) << "put back";

    game.RunSeconds(1.0); // the swing
    const glm::vec3 swung = fromRider();
    EXPECT_GT(swung.z, 3.0f) << "ahead of the rider";
    EXPECT_LT(swung.x, -5.0f) << "and to its left";
    EXPECT_GT(glm::dot(view.forward(), glm::normalize(-swung)), 0.8f) << "looking back at it";
    game.RunSeconds(1.5);
    EXPECT_GT(game.rider().transform().position().z, 50.0f);
    EXPECT_NEAR(glm::distance(fromRider(), swung), 0.0f, 0.05f) << "carried along with the coasting rider";
}

} // namespace
} // namespace lr
