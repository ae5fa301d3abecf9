/*
 * Checks how a recorded replay is handed out as input, frame by frame. A replay comes from parsed
 * text or from a struct built by hand, is wrapped in a ReplayInput and then polled by frame
 * number. The tests pin down the order of events within a frame, what a repeated or skipped-back
 * poll gives, and the frame from which the replay counts as finished.
 */
#include "platform/core/ReplayInput.h"

#include "platform/core/TestReplayNames.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// Starts from an empty vector because Poll adds to what it is given, so the result holds just the
// asked frame's events.
std::vector<InputEvent> Polled(InputSource& source, int64_t frame) {
    std::vector<InputEvent> events;
    source.Poll(frame, events);
    return events;
}

TEST(ReplayInputTest, GivesEachFrameItsEventsInFileOrder) {
    std::string error;
    const std::optional<Replay> replay = ReplayFile::Parse("lanerider-replay 1\n"
                                                           "frame 0 down 10 20\n"
                                                           "frame 2 move 30 20\n"
                                                           "frame 2 up\n"
                                                           "frame 2 down 5 5 1\n"
                                                           "frame 5 key MainAction\n",
                                                           test::TestReplayNames(), &error);
    ASSERT_TRUE(replay) << error;
    ReplayInput input(*replay);

    EXPECT_EQ(Polled(input, 0), std::vector{InputEvent::Down(10, 20)});
    EXPECT_TRUE(Polled(input, 1).empty());
    EXPECT_EQ(Polled(input, 2), (std::vector{InputEvent::Move(30, 20), InputEvent::Up(), InputEvent::Down(5, 5, 1)}));
    EXPECT_TRUE(Polled(input, 3).empty());
    EXPECT_EQ(Polled(input, 2).size(), 3u); // polling again is harmless
    EXPECT_TRUE(Polled(input, 6).empty());

    std::vector<InputEvent> events{InputEvent::Up()}; // Poll appends
    input.Poll(5, events);
    EXPECT_EQ(events, (std::vector{InputEvent::Up(), InputEvent::KeyPress("MainAction")}));

    // The text names no end frame, so the last event sets it: frame 5 itself already counts as
    // finished.
    EXPECT_FALSE(input.Finished(4));
    EXPECT_TRUE(input.Finished(5));
    EXPECT_TRUE(input.Finished(6));
}

TEST(ReplayInputTest, EndFrameKeepsTheReplayRunningAfterItsLastEvent) {
    ReplayInput input(Replay{1, 600, {{5, InputEvent::KeyPress("MainAction")}}});
    EXPECT_FALSE(input.Finished(5));
    EXPECT_FALSE(input.Finished(599));
    EXPECT_TRUE(input.Finished(600));
    EXPECT_EQ(input.lastFrame(), 600);

    ReplayInput empty(Replay{});
    EXPECT_TRUE(empty.Finished(0));
    EXPECT_TRUE(Polled(empty, 0).empty());
}

TEST(ReplayInputTest, HandBuiltReplayOutOfFrameOrderStillPlaysInOrder) {
    // The frames are given as 7, 3, 7, 3. Events that share a frame must keep their given order,
    // so frame 3 yields Move(1, 1) before Move(2, 2).
    ReplayInput input(Replay{
        {},
        {},
        {{7, InputEvent::Up()}, {3, InputEvent::Move(1, 1)}, {7, InputEvent::Up(1)}, {3, InputEvent::Move(2, 2)}}});
    EXPECT_EQ(Polled(input, 3), (std::vector{InputEvent::Move(1, 1), InputEvent::Move(2, 2)}));
    EXPECT_EQ(Polled(input, 7), (std::vector{InputEvent::Up(), InputEvent::Up(1)}));
    EXPECT_FALSE(input.Finished(6));
    EXPECT_TRUE(input.Finished(7));
}

} // namespace
} // namespace lr
