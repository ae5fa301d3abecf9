#include "platform/sdk/HapticsSdk.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(HapticsSdkTest, RequestsAreRecordedPlayedOnTheRumbleAndOnlyTheLatestKept) {
    World world;
    world.Register<HapticsSdk>();
    auto& haptics = world.System<HapticsSdk>();
    haptics.Pop();
    ASSERT_EQ(haptics.requests().size(), 1u);
    EXPECT_FALSE(haptics.requests()[0].played); // a desktop has no vibration of its own

    std::vector<HapticKind> rumbled;
    haptics.rumble = [&](HapticKind kind) { rumbled.push_back(kind); };
    haptics.Nope();
    EXPECT_TRUE(haptics.requests().back().played);
    EXPECT_EQ(rumbled, std::vector<HapticKind>{HapticKind::Nope});

    // Hours of play vibrate many thousand times; memory holds the latest requests only.
    haptics.rumble = nullptr;
    for (size_t i = 0; i < HapticsSdk::kKeptRequests; ++i)
        haptics.Peek();
    haptics.HandheldVibrate();
    EXPECT_EQ(haptics.requests().size(), HapticsSdk::kKeptRequests);
    EXPECT_EQ(haptics.requests().front().kind, HapticKind::Peek);
    EXPECT_EQ(haptics.requests().back().kind, HapticKind::Long);
    EXPECT_EQ(haptics.requestCount(), HapticsSdk::kKeptRequests + 3);
}

} // namespace
} // namespace lr
