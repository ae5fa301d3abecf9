/*
 * Raises a spline event while its handlers change the list of subscribers, and checks who is
 * called in that round and in the next. Removal counts at once, a new handler waits for the next
 * round, and a handler that throws is logged without stopping those after it. Handlers tied to an
 * owner go when it is destroyed.
 */
#include "platform/spline/SplineEvent.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace lr {
namespace {

TEST(SplineEventTest, HandlersCanUnsubscribeAndSubscribeWhileItIsRaised) {
    World world(1);
    auto capture = std::make_shared<CaptureSink>();
    world.log().AddSink(capture);
    SplineEvent event;
    std::vector<std::string> calls;
    // Declared ahead of the handler, which captures both by reference and reads them when the
    // event is raised, after they have been assigned.
    SplineEvent::Handle once = 0, second = 0;
    once = event.Subscribe([&] {
        calls.push_back("once");
        event.Unsubscribe(once);
        event.Unsubscribe(second); // later in line: not called this time either
        event.Subscribe([&] { calls.push_back("late"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Subscribe([&] { throw std::runtime_error("broken handler"); });
    event.Subscribe([&] { calls.push_back("after the throw"); });

    event.Invoke(world.log(), "end-reached handler of Rider");
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "after the throw"}));
    EXPECT_TRUE(capture->Contains("Error in end-reached handler of Rider: broken handler"));

    calls.clear();
    event.Invoke(world.log(), "end-reached handler of Rider");
    EXPECT_EQ(calls, (std::vector<std::string>{"after the throw", "late"}));
    EXPECT_FALSE(event.Unsubscribe(once));
    // The throwing handler, "after the throw" and "late" remain.
    EXPECT_EQ(event.subscriberCount(), 3);
}

TEST(SplineEventTest, AnOwnedHandlerIsDroppedOnceItsOwnerIsDestroyed) {
    World world(1);
    GameObject* owner = world.CreateObject("Spawner");
    auto* behaviour = owner->AddComponent<Behaviour>();
    SplineEvent event;
    int calls = 0;
    event.Subscribe(*behaviour, [&] { ++calls; });
    event.Invoke(world.log(), "test");
    // The owner goes with the end of a frame, so one is run before the event is raised again.
    world.Destroy(owner);
    world.RunFrames(1);
    event.Invoke(world.log(), "test");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.subscriberCount(), 0);
}

} // namespace
} // namespace lr
