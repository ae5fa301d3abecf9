/*
 * Checks when routines, which are coroutines started on a behaviour, run their steps and what ends
 * them. A routine runs up to its first wait inside the starting call; after that the world's
 * frames resume it, according to the kind of wait. The tests count steps or note them in a shared
 * list, step the world by frames, and compare the result with the number of routines still alive.
 * They cover waits under changed time scale, stopping by name or id, and owners that are
 * deactivated or destroyed, also from inside the routine itself.
 */
#include "platform/core/World.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lr {
namespace {

using coretest::Recorder;
using coretest::Steps;
using coretest::Ticker;
using coretest::WaitThen;
using ::testing::ElementsAre;

// The coroutine keeps the pointer across its wait, so the list must live until the routine has
// ended.
Routine TwoSteps(Steps* steps) {
    steps->push_back("Routine.Step1");
    co_await Wait::NextFrame();
    steps->push_back("Routine.Step2");
}

// The co_return is what makes this a coroutine; it ends without ever waiting.
Routine OneStep(Steps* steps) {
    steps->push_back("Routine.Only");
    co_return;
}

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        world.log().AddSink(sink);
        owner = world.CreateObject("Rider")->AddComponent<Recorder>(steps, "Rider");
        owner->recordFrames = false;
        // Drops the notes made while the owner was created. OnSceneStart comes with the first
        // frame, after this, which is why some expected lists begin with it.
        steps.clear();
    }

    // Declared before the world so that it is destroyed after it: objects may still note into the
    // list while the world is torn down.
    Steps steps;
    World world{1};
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    Recorder* owner = nullptr;
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartingCall) {
    RoutineId waiting = owner->StartRoutine(TwoSteps(&steps));
    steps.push_back("Start.Returned");
    RoutineId finished = owner->StartRoutine(OneStep(&steps));
    steps.push_back("Start.Returned");
    EXPECT_THAT(steps, ElementsAre("Routine.Step1", "Start.Returned", "Routine.Only", "Start.Returned"));
    // A non-zero id stands for a routine that is still waiting. One that ended in its first step
    // has nothing left to stop and gives 0, and so it is not counted either.
    EXPECT_NE(waiting, 0u);
    EXPECT_EQ(finished, 0u); // ended within its first step
    EXPECT_EQ(world.routines().count(), 1);

    world.Frame();
    EXPECT_EQ(steps.back(), "Routine.Step2");
    EXPECT_EQ(world.routines().count(), 0);
}

// Started in frame 10 (frame step); resumes in frame 10 + `frames`, or not within 300 frames when frames is -1.
TEST_F(RoutineTest, EachWaitResumesOnTheRightFrame) {
    struct Case {
        const char* label;
        Wait wait;
        float timeScale;
        int frames;
    };
    // The frame counts rest on 60 frames to a second: 1.5 seconds take 90 frames. At half speed
    // each frame adds half as much game time, so the same wait takes 180 frames, and at double
    // speed 45. Real seconds ignore the scale, so they also pass while the game is paused.
    const Case cases[] = {
        {"next frame", Wait::NextFrame(), 1.0f, 1},
        {"zero game seconds", Wait::GameSeconds(0.0), 1.0f, 1},
        {"1.5 game seconds", Wait::GameSeconds(1.5), 1.0f, 90},
        {"1.5 game seconds at half speed", Wait::GameSeconds(1.5), 0.5f, 180},
        {"1.5 game seconds at double speed", Wait::GameSeconds(1.5), 2.0f, 45},
        {"1.5 real seconds at half speed", Wait::RealSeconds(1.5), 0.5f, 90},
        {"0.5 real seconds while paused", Wait::RealSeconds(0.5), 0.0f, 30},
        {"0.5 game seconds while paused", Wait::GameSeconds(0.5), 0.0f, -1},
        {"end of frame", Wait::EndOfFrame(), 1.0f, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        Steps steps;
        // A fresh world for each case, hiding the fixture's, so that the frame number starts over
        // and no time scale carries on from the case before.
        World world(1);
        Recorder* rider = world.CreateObject("Rider")->AddComponent<Recorder>(steps, "Rider");
        int64_t resumedAt = -1;
        rider->onFrame = [&](Recorder& self) {
            if (world.clock().frame() != 10)
                return;
            // Set before the routine starts, so the whole wait runs under the case's time scale.
            world.clock().SetTimeScale(test.timeScale);
            self.StartRoutine(WaitThen(test.wait, [&] { resumedAt = world.clock().frame(); }));
        };
        world.RunFrames(10 + 300);
        // The -1 that resumedAt starts with means it did not resume at all. For 1.5 game seconds
        // at half speed the expected frame is 10 + 180 = 190.
        EXPECT_EQ(resumedAt, test.frames < 0 ? -1 : 10 + test.frames);
    }
}

TEST_F(RoutineTest, AGameWaitCountsOnlyScaledTime) {
    bool resumed = false;
    owner->StartRoutine(WaitThen(Wait::GameSeconds(0.5), [&] { resumed = true; }));
    world.RunFrames(10); // 10 frames of game time
    world.clock().SetTimeScale(0.0f);
    world.RunFrames(500);
    EXPECT_FALSE(resumed);
    world.clock().SetTimeScale(1.0f);
    // The wait needs 30 frames of running game time. 10 passed before the pause and the 500 paused
    // ones add nothing, so 19 more make 29, one short; the next frame completes it.
    world.RunFrames(19);
    EXPECT_FALSE(resumed);
    world.Frame();
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, AnEndOfFrameWaitResumesOncePerFrameAfterTheFrameSteps) {
    int ticks = 0;
    owner->onLateFrame = [&](Recorder&) { steps.push_back("LateFrame"); };
    owner->StartRoutine(WaitThen(Wait::EndOfFrame(), [&] { steps.push_back("EndOfFrame"); }));
    // A loop that waits for the end of the frame again as soon as it is resumed there. It must not
    // be resumed twice in the same frame, or this would not settle.
    owner->StartRoutine(Ticker(&ticks, Wait::EndOfFrame()));
    world.SetDrawHook([&] { steps.push_back("Draw"); });
    world.RunFrames(3);
    // One tick inside the starting call and one for each of the three frames.
    EXPECT_EQ(ticks, 1 + 3);
    EXPECT_THAT(steps, ElementsAre("Rider.OnSceneStart", "LateFrame", "Draw", "EndOfFrame", "LateFrame", "Draw",
                                   "LateFrame", "Draw"));
}

TEST_F(RoutineTest, StopByNameEndsOnlyThatOwnersRoutinesOfThatName) {
    Recorder* other = world.CreateObject("Enemy")->AddComponent<Recorder>(steps, "Enemy");
    // Each counter reaches 1 inside its starting call, so a routine stopped before the first frame
    // stays at 1 and one left running reaches 3 after two frames.
    int blink = 0, blinkAgain = 0, run = 0, otherBlink = 0, byId = 0;
    owner->StartRoutine("Blink", Ticker(&blink));
    owner->StartRoutine("Blink", Ticker(&blinkAgain));
    owner->StartRoutine("Run", Ticker(&run));
    other->StartRoutine("Blink", Ticker(&otherBlink));
    RoutineId id = owner->StartRoutine(Ticker(&byId));

    owner->StopRoutine("Blink");
    owner->StopRoutine(id);
    world.RunFrames(2);

    EXPECT_EQ(blink, 1);
    EXPECT_EQ(blinkAgain, 1);
    EXPECT_EQ(byId, 1);
    EXPECT_EQ(run, 3);
    EXPECT_EQ(otherBlink, 3);

    // Ends the unnamed and named routines of this owner alone: run stays at 3 while the other
    // object's Blink goes on to 4.
    owner->StopAllRoutines();
    world.Frame();
    EXPECT_EQ(run, 3);
    EXPECT_EQ(otherBlink, 4);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutinesButDisablingItDoesNot) {
    struct Case {
        const char* label;
        // A plain function pointer is enough since the lambdas below capture nothing; they get the
        // world and the owner as arguments.
        void (*act)(World&, Recorder&);
        int ticksAfter; // over the next three frames
    };
    const Case cases[] = {
        {"disable the behaviour", [](World&, Recorder& r) { r.SetEnabled(false); }, 3},
        {"deactivate its object", [](World&, Recorder& r) { r.gameObject().SetActive(false); }, 0},
        {"deactivate the parent", [](World&, Recorder& r) { r.transform().parent()->gameObject().SetActive(false); },
         0},
        {"move under an inactive parent",
         [](World& w, Recorder& r) {
             GameObject* garage = w.CreateObject("Garage");
             garage->SetActive(false);
             r.transform().SetParent(&garage->transform());
         },
         0},
        {"destroy its object", [](World& w, Recorder& r) { w.Destroy(&r.gameObject()); }, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        Steps steps;
        World world(1);
        GameObject* bike = world.CreateObject("Bike");
        Recorder* rider = world.CreateObject("Rider", &bike->transform())->AddComponent<Recorder>(steps, "Rider");
        int ticks = 0;
        rider->StartRoutine(Ticker(&ticks));
        world.Frame();
        // One tick from the starting call and one from the frame. The baseline must hold, or the
        // sums below would mean nothing.
        ASSERT_EQ(ticks, 2);

        test.act(world, *rider);
        world.RunFrames(3);
        EXPECT_EQ(ticks, 2 + test.ticksAfter);
        EXPECT_EQ(world.routines().count(), test.ticksAfter == 3 ? 1 : 0);

        // Waking the owner again does not bring an ended routine back.
        if (test.ticksAfter == 0) {
            // Wakes the top of the tree first and then the rider itself. Between them they undo
            // each of the inactive cases, whether the rider, its parent or the garage was switched
            // off.
            rider->transform().root().gameObject().SetActive(true);
            rider->gameObject().SetActive(true);
            world.RunFrames(2);
            EXPECT_EQ(ticks, 2);
        }
    }
}

// Counts its steps and calls act during the step whose number is tick. Both act and wait are taken
// by value, so the coroutine holds its own copies for as long as it lives.
Routine ActOnTick(int* ticks, int tick, std::function<void()> act, Wait wait) {
    for (;;) {
        ++*ticks;
        if (*ticks == tick)
            act();
        co_await wait;
    }
}

// A routine may end itself or its owner from inside; the step runs on to its next wait, and then it is over.
// A destroy waits for the end of the frame, so the routine may resume once more within that frame.
TEST_F(RoutineTest, ARoutineCanEndItselfOrItsOwnerFromInside) {
    struct Case {
        const char* label;
        std::function<void(World&, Recorder&)> act;
        // True when the routine must not resume after the step that ended it, false when the end
        // is a destroy that is put off.
        bool atOnce;
    };
    const Case cases[] = {
        {"stop by its name", [](World&, Recorder& r) { r.StopRoutine("Self"); }, true},
        {"stop all", [](World&, Recorder& r) { r.StopAllRoutines(); }, true},
        {"deactivate its object", [](World&, Recorder& r) { r.gameObject().SetActive(false); }, true},
        {"deactivate the parent", [](World&, Recorder& r) { r.transform().parent()->gameObject().SetActive(false); },
         true},
        {"destroy its object", [](World& w, Recorder& r) { w.Destroy(&r.gameObject()); }, false},
        {"destroy the parent", [](World& w, Recorder& r) { w.Destroy(&r.transform().parent()->gameObject()); }, false},
        {"destroy itself", [](World& w, Recorder& r) { w.Destroy(&r); }, false},
    };
    for (const Case& test : cases) {
        // Each kind of wait is tried because the routine goes on to wait after it was ended; that
        // late wait must not bring it back, whichever kind it is.
        for (Wait wait : {Wait::NextFrame(), Wait::EndOfFrame(), Wait::GameSeconds(0.1)}) {
            for (int tick : {1, 2}) { // inside the starting call, or on a later resume
                SCOPED_TRACE(std::string(test.label) + ", wait kind " + std::to_string(static_cast<int>(wait.kind)) +
                             ", tick " + std::to_string(tick));
                Steps steps;
                World world(1);
                auto capture = std::make_shared<CaptureSink>();
                world.log().AddSink(capture);
                GameObject* bike = world.CreateObject("Bike");
                Recorder* rider =
                    world.CreateObject("Rider", &bike->transform())->AddComponent<Recorder>(steps, "Rider");
                int ticks = 0;
                rider->StartRoutine("Self", ActOnTick(
                                                &ticks, tick, [&] { test.act(world, *rider); }, wait));
                // Long enough for the timed wait as well: 0.1 seconds are about 6 frames, so the
                // second tick is reached well within 30.
                world.RunFrames(30);
                if (test.atOnce) {
                    EXPECT_EQ(ticks, tick);
                } else {
                    // An upper bound only, since it depends on the wait: a wait of 0.1 seconds is
                    // not over by the end of the destroying frame, while a shorter one may be.
                    EXPECT_LE(ticks, tick + 1);
                }
                EXPECT_EQ(world.routines().count(), 0);
                EXPECT_THAT(capture->lines(), ::testing::IsEmpty());
            }
        }
    }
}

TEST_F(RoutineTest, ARoutineOfAnInactiveObjectIsNotStarted) {
    owner->gameObject().SetActive(false);
    bool ran = false;
    // The same 0 is returned for a routine that ended in its first step, so the logged line is
    // what tells a refused start apart.
    EXPECT_EQ(owner->StartRoutine("Jump", WaitThen(Wait::NextFrame(), [&] { ran = true; })), 0u);
    world.RunFrames(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(world.routines().count(), 0);
    EXPECT_TRUE(sink->Contains("Routine Jump not started: Rider is not active"));
}

TEST_F(RoutineTest, ARoutineCanStartAnotherFromInside) {
    owner->StartRoutine(WaitThen(Wait::NextFrame(), [this] {
        steps.push_back("Outer");
        // The inner routine reaches its wait inside this call and control comes back here, so
        // Outer.Done is noted before Inner, which needs a later frame.
        owner->StartRoutine(WaitThen(Wait::NextFrame(), [this] { steps.push_back("Inner"); }));
        steps.push_back("Outer.Done");
    }));
    world.RunFrames(3);
    EXPECT_THAT(steps, ElementsAre("Rider.OnSceneStart", "Outer", "Outer.Done", "Inner"));
}

} // namespace
} // namespace lr
