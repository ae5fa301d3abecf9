/*
 * Checks input that is written in code: events are queued for a frame number and come out when
 * that frame is polled. The first test covers the queue alone, the second passes the events on to
 * an Input and looks at its held, pressed and released states.
 */
#include "platform/core/ScriptedInput.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(ScriptedInputTest, GivesQueuedEventsAtTheirFramesInQueueOrder) {
    ScriptedInput script;
    // Queued with the frames mixed, 4, 1, 4, 1, 2, 4, 4. Within one frame the order of the calls
    // counts.
    script.Key(4, "MainAction");
    script.Down(1, 10, 20);
    script.Press(4, "StartButton");
    script.Move(1, 30, 20);
    script.Up(2, 1);
    script.Touch(4, 2, TouchPhase::Moved, 5, 6);
    script.At(4, InputEvent::Up());

    auto polled = [&](int64_t frame) {
        std::vector<InputEvent> events;
        script.Poll(frame, events);
        return events;
    };
    EXPECT_TRUE(polled(0).empty());
    EXPECT_EQ(polled(1), (std::vector{InputEvent::Down(10, 20), InputEvent::Move(30, 20)}));
    EXPECT_EQ(polled(2), std::vector{InputEvent::Up(1)});
    EXPECT_EQ(polled(4), (std::vector{InputEvent::KeyPress("MainAction"), InputEvent::PressControl("StartButton"),
                                      InputEvent::TouchAt(2, TouchPhase::Moved, 5, 6), InputEvent::Up()}));
    // Frame 100 is long past the last event at 4, yet running out of events does not end the
    // script.
    EXPECT_FALSE(script.Finished(100));

    script.Clear();
    EXPECT_TRUE(polled(1).empty());
}

TEST(ScriptedInputTest, DrivesTheInputSnapshot) {
    ScriptedInput script;
    script.Down(0, 270, 700);
    script.Move(1, 370, 700);
    script.Up(2);
    Input input;
    auto step = [&](int64_t frame) {
        std::vector<InputEvent> events;
        script.Poll(frame, events);
        // Opens the new frame before its events are applied. This is what makes WentDown true in
        // the frame of the press and false in the next, while IsHeld lasts until the release.
        input.BeginFrame();
        for (const InputEvent& event : events)
            input.Apply(event);
    };
    step(0);
    EXPECT_TRUE(input.WentDown(0));
    step(1);
    EXPECT_TRUE(input.IsHeld(0));
    EXPECT_FALSE(input.WentDown(0));
    EXPECT_EQ(input.pointer(), glm::vec2(370, 700));
    step(2);
    EXPECT_TRUE(input.WentUp(0));
    EXPECT_FALSE(input.IsHeld(0));
}

} // namespace
} // namespace lr
