/*
 * Feeds events to Input, directly or through a World, and checks the state a frame can read. A
 * frame starts with BeginFrame, which ages or clears what the last one left, and then applies the
 * new events; reading comes after that. Tests of touches and buttons drive this by hand, while the
 * World tests put a ListedInput behind SetInputSource and let Frame() do the polling. There a
 * press on a named control is also turned into a pointer click through the control locator.
 */
#include "platform/core/Input.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace lr {
namespace {

using ::testing::ElementsAre;

// Gives each frame the events listed for it.
class ListedInput : public InputSource {
public:
    // Keyed by frame number, starting at 0. The tests keep a shared pointer to the source, so
    // entries can still be added between frames, as long as that frame has not been polled yet.
    std::map<int64_t, std::vector<InputEvent>> frames;
    // Appends to the list it is given and leaves the entry in place. A frame without an entry adds
    // nothing.
    void Poll(int64_t frame, std::vector<InputEvent>& events) override {
        auto it = frames.find(frame);
        if (it != frames.end())
            events.insert(events.end(), it->second.begin(), it->second.end());
    }
};

// Plays one whole frame. BeginFrame has to come first: it is what turns Began into Stationary and
// drops ended touches, so applying events before it would age them at once.
void Step(Input& input, std::initializer_list<InputEvent> events) {
    input.BeginFrame();
    for (const InputEvent& event : events)
        input.Apply(event);
}

// Follows fingers 3 and 4 through their phases, one Step per frame. An ended or cancelled touch
// stays readable in the frame it ends in and is removed by the next BeginFrame.
TEST(InputTest, TouchesAgeFromBeganToStationaryAndEndedOnesLeaveNextFrame) {
    Input input;
    Step(input, {InputEvent::TouchAt(3, TouchPhase::Began, 10, 20)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].fingerId, 3);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(10, 20));

    Step(input, {});
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);

    Step(input, {InputEvent::TouchAt(3, TouchPhase::Moved, 15, 20), InputEvent::TouchAt(4, TouchPhase::Began, 1, 1),
                 InputEvent::TouchAt(4, TouchPhase::Moved, 2, 2)});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(15, 20));
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began); // a new touch that also moved still reads as begun
    EXPECT_EQ(input.touches()[1].position, glm::vec2(2, 2));

    Step(input,
         {InputEvent::TouchAt(3, TouchPhase::Ended, 15, 25), InputEvent::TouchAt(4, TouchPhase::Cancelled, 2, 2)});
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Cancelled);

    Step(input, {});
    EXPECT_EQ(input.touchCount(), 0);
}

// Checks that a finger is still found after others have left the list. The 500 even fingers end,
// so at the next BeginFrame the odd ones close up and finger 2i + 1 moves to index i: finger 501
// goes from index 501 to 250, and 999 to 499.
TEST(InputTest, ManyFingersKeepTheirOwnTouchesAcrossFrames) {
    Input input;
    input.BeginFrame();
    for (int finger = 0; finger < 1000; ++finger)
        input.Apply(InputEvent::TouchAt(finger, TouchPhase::Began, float(finger), 0));
    ASSERT_EQ(input.touchCount(), 1000);

    input.BeginFrame();
    for (int finger = 0; finger < 1000; finger += 2)
        input.Apply(InputEvent::TouchAt(finger, TouchPhase::Ended, float(finger), 1));
    input.Apply(InputEvent::TouchAt(501, TouchPhase::Moved, 501, 1));
    // Still 1000, because the touches that ended in this frame are not removed until the next one
    // begins.
    EXPECT_EQ(input.touchCount(), 1000);

    // The ended touches are gone; the others are found where they now are, and an id can start over.
    input.BeginFrame();
    input.Apply(InputEvent::TouchAt(501, TouchPhase::Moved, 501, 2));
    input.Apply(InputEvent::TouchAt(999, TouchPhase::Ended, 999, 2));
    // Finger 0 ended a frame ago, so its id is free again. It comes back as a new touch at the end
    // of the list, index 500, not in its old place at the front.
    input.Apply(InputEvent::TouchAt(0, TouchPhase::Began, 0, 2));
    ASSERT_EQ(input.touchCount(), 501);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(input.touches()[size_t(i)].fingerId, 2 * i + 1);
    EXPECT_EQ(input.touches()[250].position, glm::vec2(501, 2));
    EXPECT_EQ(input.touches()[250].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[499].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[500].fingerId, 0);
    EXPECT_EQ(input.touches()[500].phase, TouchPhase::Began);
    // Index 1 is finger 3, which had no event in either later frame.
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Stationary);
}

TEST(InputTest, ButtonEdgesAndActionsLastOneFrame) {
    // The events of one frame and what must be readable after them. The rows run in order on a
    // single Input, so each starts from the buttons the row before left held.
    struct Frame {
        std::vector<InputEvent> events;
        bool held0, down0, up0, held1, mainAction;
    };
    // In the second row button 0 is held but no longer reads as just pressed, as its Down came a
    // frame earlier. A click inside one frame sets both edges and ends up not held, so code that
    // looks at IsHeld alone would miss it.
    const Frame frames[] = {
        {{InputEvent::Down(100, 200)}, true, true, false, false, false},
        {{InputEvent::Move(150, 250), InputEvent::Down(150, 250, 1)}, true, false, false, true, false},
        {{InputEvent::Up(), InputEvent::KeyPress("MainAction")}, false, false, true, true, true},
        {{InputEvent::Up(1)}, false, false, false, false, false},
        {{}, false, false, false, false, false},
        {{InputEvent::Down(5, 5), InputEvent::Up()}, false, true, true, false, false}, // a click within one frame
        {{InputEvent::Down(5, 5, 7), InputEvent::Up(-1)}, false, false, false, false, false}, // no such buttons
    };
    Input input;
    int index = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(::testing::Message() << "frame " << index++);
        input.BeginFrame();
        for (const InputEvent& event : frame.events)
            input.Apply(event);
        EXPECT_EQ(input.IsHeld(0), frame.held0);
        EXPECT_EQ(input.WentDown(0), frame.down0);
        EXPECT_EQ(input.WentUp(0), frame.up0);
        EXPECT_EQ(input.IsHeld(1), frame.held1);
        EXPECT_EQ(input.ActionWentDown("MainAction"), frame.mainAction);
        EXPECT_FALSE(input.WentDown(2));
    }
    // The click row already left the pointer at 5, 5 and its Up did not move it. The last row uses
    // the same spot, so this holds whether or not an unknown button moves the pointer.
    EXPECT_EQ(input.pointer(), glm::vec2(5, 5));
}

TEST(InputTest, APressClicksTheCentreOfTheNamedControl) {
    World world(1);
    auto sink = std::make_shared<CaptureSink>();
    world.log().AddSink(sink);
    auto source = std::make_shared<ListedInput>();
    source->frames[0] = {InputEvent::PressControl("StartButton")};
    source->frames[2] = {InputEvent::PressControl("ShopButton")};
    world.SetInputSource(source);
    // Stands in for the user interface: it knows one control and returns no position for any other
    // name.
    world.SetControlLocator([](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "StartButton")
            return glm::vec2(270, 700);
        return std::nullopt;
    });
    std::vector<std::pair<int64_t, InputEvent::Kind>> observed;
    // Notes the events as they come from the source. The click made from a press is not reported,
    // so a press is seen once, as Press, instead of as a Down and an Up.
    world.SetInputObserver([&](int64_t frame, const InputEvent& event) { observed.emplace_back(frame, event.kind); });

    world.Frame();
    // The press became a Down and an Up at the located point within frame 0: both edges read true
    // and nothing stays held.
    EXPECT_EQ(world.input().pointer(), glm::vec2(270, 700));
    EXPECT_TRUE(world.input().WentDown(0));
    EXPECT_TRUE(world.input().WentUp(0));
    EXPECT_FALSE(world.input().IsHeld(0));

    world.Frame();
    EXPECT_FALSE(world.input().WentDown(0));
    EXPECT_FALSE(world.input().WentUp(0));

    world.Frame();
    EXPECT_FALSE(world.input().WentDown(0));
    EXPECT_TRUE(sink->Contains("Press ShopButton: no such control is shown"));
    // The press on ShopButton in frame 2 is observed as well, even though it found no control and
    // clicked nothing.
    EXPECT_THAT(observed, ElementsAre(std::pair(int64_t{0}, InputEvent::Kind::Press),
                                      std::pair(int64_t{2}, InputEvent::Kind::Press)));

    // Without a locator no control can be found.
    world.SetControlLocator(nullptr);
    // Frames 0 to 2 have run, so this entry is picked up by the next Frame(). StartButton was
    // found earlier; now it must fail with the same message as an unknown name.
    source->frames[3] = {InputEvent::PressControl("StartButton")};
    world.Frame();
    EXPECT_FALSE(world.input().WentDown(0));
    EXPECT_TRUE(sink->Contains("Press StartButton: no such control is shown"));
}

// The source has events for frame 1 only. Frame 0 must read as empty, frame 1 shows the press and
// the new touch, and in frame 2 both carry on without fresh events: the button stays held without
// its edge and the touch turns Stationary.
TEST(InputTest, TheWorldTakesOneSnapshotPerFrameFromItsSource) {
    World world(1);
    auto source = std::make_shared<ListedInput>();
    source->frames[1] = {InputEvent::Down(10, 10), InputEvent::TouchAt(0, TouchPhase::Began, 10, 10)};
    world.SetInputSource(source);
    world.Frame();
    EXPECT_FALSE(world.input().IsHeld(0));
    world.Frame();
    EXPECT_TRUE(world.input().WentDown(0));
    EXPECT_EQ(world.input().touchCount(), 1);
    world.Frame();
    EXPECT_TRUE(world.input().IsHeld(0));
    EXPECT_FALSE(world.input().WentDown(0));
    EXPECT_EQ(world.input().touches()[0].phase, TouchPhase::Stationary);
}

} // namespace
} // namespace lr
