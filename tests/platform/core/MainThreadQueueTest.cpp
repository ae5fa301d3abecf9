/*
 * Runs a World frame by frame and checks at which frame, and in which order, work handed to its
 * queue runs. Work comes in two ways: posted directly, or through a ticket reserved on the main
 * thread and filled later, perhaps by a worker. A ticket fixes its due frame when it is reserved,
 * and the main thread waits there, up to a limit, until the ticket closes. The last test builds on
 * this: a run fed by threads with random delays must replay to the same log.
 */
#include "platform/core/MainThreadQueue.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/InputRecorder.h"
#include "platform/core/ReplayInput.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/Signal.h"
#include "platform/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lr {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

class MainThreadQueueTest : public ::testing::Test {
protected:
    // The sink is added in the body because log is declared after world: in world's own
    // initializer it would not exist yet.
    MainThreadQueueTest() { world.log().AddSink(log); }
    // The joins run in the destructor's body, while world, log and ran still exist for the
    // workers. Destroying a std::thread that is still joinable would end the process.
    ~MainThreadQueueTest() override {
        for (std::thread& worker : workers)
            worker.join();
    }

    // Work that notes the frame it runs in.
    std::function<void()> Note(std::string what) {
        // The frame is read when the work runs, not when it is posted. Nothing locks ran, so a
        // worker may carry this function and post it but must not call it.
        return [this, what] { ran.push_back(what + "@" + std::to_string(world.clock().frame())); };
    }

    World world{1};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::vector<std::string> ran;
    std::vector<std::thread> workers;
};

TEST_F(MainThreadQueueTest, WorkRunsAtTheFrameItWasDueInTheOrderItWasReserved) {
    world.Post(Note("between frames")); // the next frame's posted-work step
    world.Post(Note("three later"), 3);
    // The delay counts from the current frame, so at frame 0 both tickets are due at frame 1.
    // Their work runs by order of reservation, which is why second is filled before first here.
    FrameTicket first = world.Reserve(1);
    FrameTicket second = world.Reserve(1);
    second.Post(Note("second ticket")); // came first, reserved second
    first.Post(Note("first ticket"));
    first.Post(Note("first ticket, more"));
    EXPECT_EQ(first.dueFrame(), 1);
    first.Close();
    second.Close();
    world.Frame();
    world.Post([this] {
        ran.push_back("posted@" + std::to_string(world.clock().frame()));
        world.Post(Note("from posted work")); // this frame's step has begun: the next frame
    });
    world.RunFrames(4);

    // Frame 0 runs the plain post. Frame 1 runs both tickets and then "posted", which was handed
    // in after them. The post made inside that step moves on to frame 2, and the delay of 3 given
    // at frame 0 ends at frame 3.
    EXPECT_THAT(ran, ElementsAre("between frames@0", "first ticket@1", "first ticket, more@1", "second ticket@1",
                                 "posted@1", "from posted work@2", "three later@3"));
    EXPECT_EQ(world.postQueue().pendingCount(), 0);
}

TEST_F(MainThreadQueueTest, TheMainThreadWaitsAtTheDueFrameForASlowWorker) {
    FrameTicket ticket = world.Reserve(2);
    workers.emplace_back([ticket, note = Note("from the worker")] {
        std::this_thread::sleep_for(30ms); // far slower than the frames
        ticket.Post(note);
    });
    ticket = FrameTicket(); // the worker's copy is the last: the ticket closes as the worker ends
    world.RunFrames(5);
    EXPECT_THAT(ran, ElementsAre("from the worker@2"));
}

TEST_F(MainThreadQueueTest, WorkThatDoesNotComeInTimeIsLoggedAndRunsLateWithALine) {
    // A short limit, so that the open ticket holds the run up for about 10 ms and the test stays
    // quick.
    world.postQueue().SetWaitLimit(10ms);
    FrameTicket ticket = world.Reserve(1);
    world.Post(Note("on time"), 1);
    world.RunFrames(3);
    EXPECT_THAT(ran, ElementsAre("on time@1"));
    EXPECT_TRUE(log->Contains("Posted work due at frame 1 has not come after 10 ms; the game goes on without it"));

    // Frames 0 to 2 are over and the ticket is still open, so its work is accepted and runs in the
    // next frame, 3. The post after Close is dropped and counted instead.
    ticket.Post(Note("late"));
    ticket.Close();
    ticket.Post(Note("after the close"));
    world.Frame();
    EXPECT_THAT(ran, ElementsAre("on time@1", "late@3"));
    EXPECT_TRUE(log->Contains("Posted work due at frame 1 came late; it runs at frame 3"));
    EXPECT_TRUE(log->Contains("Posted work dropped: it came after its ticket closed (1)"));
    // The missing work is reported once, at its due frame; frame 2 ran with the ticket still open
    // and added no second line.
    EXPECT_EQ(log->Count("has not come"), 1);
}

TEST_F(MainThreadQueueTest, FailingWorkIsLoggedAndTheRestRuns) {
    world.Post([] { throw std::runtime_error("no fill"); });
    world.Post(Note("next"));
    world.Frame();
    EXPECT_TRUE(log->Contains("Error in posted work due at frame 0: no fill"));
    EXPECT_THAT(ran, ElementsAre("next@0"));
}

TEST_F(MainThreadQueueTest, WorkStillComingWhenTheWorldEndsIsDropped) {
    // Declared outside the block so that it outlives the world, with its due frame, 5, not
    // reached. Posting to it and closing it must then do no harm, and the work must not run.
    FrameTicket ticket;
    {
        World ending(1);
        ticket = ending.Reserve(5);
        ending.Frame();
    }
    ticket.Post([] { FAIL() << "ran after its world ended"; });
    ticket.Close();
}

// A desk that asks another thread for an ad when the screen is pressed. The thread takes its own time; the answer
// is due 20 frames after the request and fires `loaded`, which a routine awaits.
class AdDesk : public Behaviour {
public:
    explicit AdDesk(std::vector<std::thread>& workers) : _workers(&workers) {}
    Signal<int> loaded{"loaded"};

protected:
    // The routine starts with the scene, so it is already waiting on the signal when the first
    // answer comes.
    void OnSceneStart() override { StartRoutine(ReportLoads()); }
    void OnFrame() override {
        if (!world().input().WentDown(0))
            return;
        int request = ++_requests;
        world().log().Write("Ad " + std::to_string(request) + " asked for at frame " +
                            std::to_string(world().clock().frame()));
        // Reserved on the main thread in the frame of the press, so the due frame depends on the
        // input and not on the worker's speed: a press at frame 3 is answered at frame 23.
        FrameTicket ticket = world().Reserve(20);
        // The work runs 20 frames later, when the desk may be gone; the Ref is asked again then
        // and the answer is skipped if it gives null.
        Ref<AdDesk> desk(this);
        _workers->emplace_back([ticket, desk, request] {
            // Each request has its own thread and so its own freshly seeded generator. The delay
            // of 0 to 3999 microseconds differs between runs, and a log that depended on thread
            // timing would differ too.
            static thread_local std::mt19937 jitter{std::random_device{}()};
            std::this_thread::sleep_for(std::chrono::microseconds(jitter() % 4000));
            ticket.Post([desk, request] {
                if (AdDesk* self = desk.get()) {
                    self->world().log().Write("Ad " + std::to_string(request) + " loaded at frame " +
                                              std::to_string(self->world().clock().frame()));
                    self->loaded.Emit(request);
                }
            });
        });
    }

private:
    Routine ReportLoads() {
        for (;;) {
            int request = co_await loaded;
            world().log().Write("Ad " + std::to_string(request) + " shown at frame " +
                                std::to_string(world().clock().frame()));
        }
    }

    std::vector<std::thread>* _workers;
    int _requests = 0;
};

// The whole log of a run of `frames` frames with `input`, each of its workers joined.
std::vector<std::string> RunDesk(std::shared_ptr<InputSource> input, InputRecorder* recorder, int frames) {
    // Declared before the world because the desk keeps a pointer to it. The threads are joined
    // after the world has ended, which their tickets and Refs must outlast.
    std::vector<std::thread> workers;
    std::vector<std::string> lines;
    {
        World world(7);
        auto log = std::make_shared<CaptureSink>();
        world.log().AddSink(log);
        world.SetInputSource(std::move(input));
        if (recorder)
            world.SetInputObserver(
                [recorder](int64_t frame, const InputEvent& event) { recorder->Record(frame, event); });
        world.CreateObject("Desk")->AddComponent<AdDesk>(workers);
        world.RunFrames(frames);
        lines = log->lines();
    }
    for (std::thread& worker : workers)
        worker.join();
    return lines;
}

TEST(MainThreadQueueReplayTest, ARunWhoseWorkComesFromOtherThreadsReplaysToTheSameLog) {
    auto script = std::make_shared<ScriptedInput>();
    // Presses on neighbouring frames keep several requests under way at once, so their threads may
    // finish in any order. The last answer is due at 60 + 20 = 80, inside the 90 frames.
    for (int64_t frame : {3, 4, 5, 30, 31, 60}) {
        script->Down(frame, 100, 100);
        script->Up(frame);
    }
    InputRecorder recorder;
    const int frames = 90;
    std::vector<std::string> recorded = RunDesk(script, &recorder, frames);
    recorder.Finish(frames - 1);
    // Six presses must give six shown ads; without this check, runs that all lost the same answers
    // would still compare equal below.
    ASSERT_EQ(std::count_if(recorded.begin(), recorded.end(),
                            [](const std::string& line) { return line.find("shown at frame") != std::string::npos; }),
              6);
    EXPECT_THAT(recorded, ::testing::Contains("Ad 1 loaded at frame 23"));

    // Thread timing changes from run to run, so one matching replay could be luck; five make a
    // hidden dependence on it more likely to show.
    for (int replay = 0; replay < 5; ++replay) {
        SCOPED_TRACE("replay " + std::to_string(replay));
        EXPECT_EQ(RunDesk(std::make_shared<ReplayInput>(recorder.replay()), nullptr, frames), recorded);
    }
}

} // namespace
} // namespace lr
