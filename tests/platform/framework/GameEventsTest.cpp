/*
 * Connects handlers to named game events, sends the events and checks who heard them, in what
 * order, and what was counted and logged. Each handler is tied to a component, which decides how
 * long it keeps listening.
 */
#include "platform/framework/GameEvents.h"

#include "platform/framework/FrameworkServices.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace lr {
namespace {

using ::testing::ElementsAre;

TEST(GameEventsTest, ListenersHearTheirEventInOrderUntilTheirComponentIsDestroyed) {
    auto log = std::make_shared<CaptureSink>();
    World world;
    test::RegisterFrameworkServices(world);
    world.log().AddSink(log);
    GameEvents& events = world.System<GameEvents>();
    std::vector<std::string> heard;
    GameObject* first = world.CreateObject("First");
    GameObject* second = world.CreateObject("Second");
    events.Event("GameStart").Connect(*first->AddComponent<Behaviour>(), [&](Behaviour&) { heard.push_back("first"); });
    events.Event("GameStart").Connect(*second->AddComponent<Behaviour>(), [&](Behaviour&) {
        heard.push_back("second");
        // Throws after noting that it heard the event, so the list still shows the call while the
        // log gets the error.
        throw std::runtime_error("broken listener");
    });
    events.Event("GameOver").Connect(*first->GetComponent<Behaviour>(), [&](Behaviour&) { heard.push_back("over"); });

    events.Send("GameStart");
    events.Send("LifeLost"); // nobody listens
    world.Destroy(second);
    // Destroy takes effect at the end of a frame. Without this frame the second listener could
    // still hear the next GameStart.
    world.Frame();
    events.Send("GameStart");
    events.Send("GameOver");

    EXPECT_THAT(heard, ElementsAre("first", "second", "first", "over"));
    EXPECT_EQ(events.sentCount("GameStart"), 2);
    // Sending counts even when nobody listens, and an event never sent counts as 0.
    EXPECT_EQ(events.sentCount("LifeLost"), 1);
    EXPECT_EQ(events.sentCount("HighScoreReset"), 0);
    EXPECT_TRUE(log->Contains("broken listener")) << "a failing handler is logged and the others run";
    EXPECT_EQ(log->Count("Game event GameStart"), 2);
}

} // namespace
} // namespace lr
