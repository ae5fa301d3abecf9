/*
 * Checks signals: who hears them, in what order, and when a connection ends. A handler is
 * connected together with the behaviour that owns it, and Emit calls the handlers in turn, even
 * when one of them changes the connections, throws or destroys the signal. Routines can wait for a
 * signal instead; they are not resumed inside Emit but in a later pass of the frame. The rest
 * covers copies of objects, where handler connections are carried over and waits are not.
 * Listeners note what they hear in a shared list that outlives the world.
 */
#include "platform/core/Signal.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/Recorder.h"
#include "platform/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace lr {
namespace {

using coretest::Recorder;
using coretest::Steps;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes what it hears as "Name:what".
class Listener : public Behaviour {
public:
    // The list is borrowed, not owned, and must outlive the listener.
    Listener(Steps& heard, std::string name) : name(std::move(name)), _heard(&heard) {}
    std::string name;

    void Hear() { _heard->push_back(name); }
    // Writes the rider before the lap with nothing between them: lap 3 of "Rider" heard by Pits
    // becomes "Pits:Rider3".
    void HearLap(int lap, const std::string& rider) { _heard->push_back(name + ":" + rider + std::to_string(lap)); }
    void Note(const std::string& what) { _heard->push_back(name + ":" + what); }

private:
    Steps* _heard;
};

// A component that owns a signal, as a follower or a button does.
class Horn : public Behaviour {
public:
    Signal<> honked{"honk"};
};

// Wails as it is switched off.
class Alarm : public Behaviour {
public:
    // Shared with the test, so that the signal outlives the alarm and its world and can be looked
    // at afterwards.
    std::shared_ptr<Signal<>> wail;

protected:
    // Runs when the component is disabled and also when its world is torn down, which is the way
    // to fire a signal in the middle of a teardown. The wail must have been set by then.
    void OnDisable() override { wail->Emit(); }
};

Listener* AddListener(World& world, Steps& heard, const std::string& name, Transform* parent = nullptr) {
    return world.CreateObject(name, parent)->AddComponent<Listener>(heard, name);
}

class SignalTest : public ::testing::Test {
protected:
    SignalTest() { world.log().AddSink(log); }

    Steps heard; // before the world, whose objects note into it to the end
    World world{1};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
};

TEST_F(SignalTest, HandlersRunInConnectionOrderWithTheirOwnerAndTheArguments) {
    Signal<int, const std::string&> lapDone("lap");
    Listener* pits = AddListener(world, heard, "Pits");
    Listener* board = AddListener(world, heard, "Board");
    lapDone.Connect(*pits, &Listener::HearLap);
    lapDone.Connect(*board,
                    [](Listener& self, int lap, const std::string&) { self.Note("lap" + std::to_string(lap)); });
    // A second connection for the same owner is kept beside the first and takes its own place in
    // line, after Board.
    lapDone.Connect(*pits, [](Listener& self, int, const std::string& rider) { self.Note("again " + rider); });

    lapDone.Emit(3, "Rider");

    EXPECT_THAT(heard, ElementsAre("Pits:Rider3", "Board:lap3", "Pits:again Rider"));
    EXPECT_EQ(lapDone.connectionCount(), 3);
}

TEST_F(SignalTest, ChangesMadeWhileItFiresTakeEffectAsDocumented) {
    Signal<> lapDone("lap");
    Listener* first = AddListener(world, heard, "First");
    Listener* second = AddListener(world, heard, "Second");
    Listener* third = AddListener(world, heard, "Third");
    Listener* late = AddListener(world, heard, "Late");
    Connection firstConnection;
    Connection secondConnection;
    // Captures the connections by reference, because they are assigned only after Connect has
    // returned; by the time the signal fires both are set.
    firstConnection = lapDone.Connect(*first, [&](Listener& self) {
        self.Hear();
        firstConnection.Disconnect();                  // itself: not called again
        secondConnection.Disconnect();                 // later in line: not called this time either
        lapDone.Connect(*late, &Listener::Hear);       // waits for the next time
        throw std::runtime_error("dropped a spanner"); // the others still run
    });
    secondConnection = lapDone.Connect(*second, &Listener::Hear);
    lapDone.Connect(*third, &Listener::Hear);

    lapDone.Emit();
    EXPECT_THAT(heard, ElementsAre("First", "Third"));
    EXPECT_TRUE(log->Contains("Error in lap handler of First: dropped a spanner"));
    EXPECT_FALSE(firstConnection.connected());

    heard.clear();
    lapDone.Emit();
    EXPECT_THAT(heard, ElementsAre("Third", "Late"));
    // Third and Late remain. Late joined during the first Emit and therefore stands behind Third.
    EXPECT_EQ(lapDone.connectionCount(), 2);
}

TEST_F(SignalTest, ASignalThatGoesWhileItFiresCallsNoMoreHandlers) {
    // Booting another scene from a handler tears the whole scene down at once: the horn that fires, its
    // listeners and their objects all go in the middle of the call.
    world.scenes().Register("Street", [&](World& w) {
        Horn* horn = w.CreateObject("Car")->AddComponent<Horn>();
        Listener* driver = AddListener(w, heard, "Driver");
        horn->honked.Connect(*driver, [](Listener& self) {
            self.Hear();
            // Boot replaces the scene within the call, unlike LoadScene, which waits for the end
            // of the frame. After it self is gone, so nothing may follow that touches it.
            self.world().Boot("Street");
        });
        // Second in line behind the driver, so it would be called next if Emit went on after its
        // signal was destroyed.
        horn->honked.Connect(*AddListener(w, heard, "Neighbour"), &Listener::Hear);
    });
    world.Boot("Street");
    world.FindFirst<Horn>()->honked.Emit();
    EXPECT_THAT(heard, ElementsAre("Driver"));

    heard.clear();
    // Looked up again because the first horn no longer exists. The new horn has its own
    // connections and behaves the same way.
    world.FindFirst<Horn>()->honked.Emit(); // the new scene's horn
    EXPECT_THAT(heard, ElementsAre("Driver"));
}

TEST_F(SignalTest, AConnectionEndsWithItsOwnerOrWhenEnded) {
    Signal<> finished("finish");
    Listener* marshal = AddListener(world, heard, "Marshal");
    Listener* crowd = AddListener(world, heard, "Crowd");
    Listener* press = AddListener(world, heard, "Press");
    Connection marshalConnection = finished.Connect(*marshal, &Listener::Hear);
    finished.Connect(*crowd, &Listener::Hear);
    finished.Connect(*crowd, [](Listener& self) { self.Note("cheers"); });
    finished.Connect(*press, &Listener::Hear);

    world.Destroy(&marshal->gameObject());
    finished.Emit(); // asked for, not yet carried out: still hears
    // Carries out the destroy, which ends the marshal's connection without any call to Disconnect.
    world.Frame();
    // Removes both of the crowd's connections at once. The second Emit therefore reaches Press
    // alone, which is the second Press in the list.
    finished.Disconnect(*crowd);
    finished.Emit();
    EXPECT_THAT(heard, ElementsAre("Marshal", "Crowd", "Crowd:cheers", "Press", "Press"));
    EXPECT_FALSE(marshalConnection.connected());
    EXPECT_EQ(finished.connectionCount(), 1);

    finished.DisconnectAll();
    EXPECT_EQ(finished.connectionCount(), 0);
    marshalConnection.Disconnect(); // a connection already gone is left alone
}

TEST_F(SignalTest, TemplatesAndAWorldBeingTornDownHearNothing) {
    Signal<> siren("siren");
    // Connecting a component of a template is allowed, but its handler is not called when the
    // signal fires.
    Listener* parked = world.CreateTemplate("Parked")->AddComponent<Listener>(heard, "Parked");
    siren.Connect(*parked, &Listener::Hear);
    siren.Emit();
    EXPECT_THAT(heard, IsEmpty());

    // While a world ends, a step that fires a signal reaches no one, not even objects that are still there.
    auto wail = std::make_shared<Signal<>>("wail");
    {
        World ending(1);
        Alarm* alarm = ending.CreateObject("Alarm")->AddComponent<Alarm>();
        alarm->wail = wail;
        wail->Connect(*AddListener(ending, heard, "Neighbour"), &Listener::Hear);
        // Fires the signal once while the world is alive. This shows that the connection works, so
        // the silence during the teardown means something.
        alarm->SetEnabled(false);
        // Must be switched on again, so that the teardown has something to disable.
        alarm->SetEnabled(true);
        EXPECT_THAT(heard, ElementsAre("Neighbour"));
    }
    EXPECT_THAT(heard, ElementsAre("Neighbour"));
    // The owner of the connection went with its world, and the signal that outlived them keeps no
    // trace of it.
    EXPECT_EQ(wail->connectionCount(), 0);
}

// A car template: its horn (on a child) is heard by the driver on the root, inside the car, and by the police
// outside it.
TEST_F(SignalTest, ACopyConnectsItsOwnPartsAndKeepsTheOutsideListeners) {
    for (bool fromTemplate : {true, false}) {
        SCOPED_TRACE(fromTemplate ? "from a template" : "from a live object");
        Steps steps;
        World world(1);
        GameObject* car = fromTemplate ? world.CreateTemplate("Car") : world.CreateObject("Car");
        Listener* driver = car->AddComponent<Listener>(steps, "Driver");
        Horn* horn = world.CreateObject("Horn", &car->transform())->AddComponent<Horn>();
        Listener* police = AddListener(world, steps, "Police");
        // Holds the horn through a Ref so that a copied car can have it pointed at the copy's own
        // horn. If the copy still held the original's horn, its parent would not be the copied
        // driver and the note would read "other horn".
        horn->honked.Connect(*driver, [horn = Ref<Horn>(horn)](Listener& self) {
            self.Note(horn->gameObject().transform().parent() == &self.transform() ? "own horn" : "other horn");
        });
        horn->honked.Connect(*police, &Listener::Hear);

        GameObject* copy = world.Instantiate(*car);
        Horn* copyHorn = copy->transform().Find("Horn")->gameObject().GetComponent<Horn>();
        // Copied with the name "Driver"; the new name tells the two apart in the notes.
        copy->GetComponent<Listener>()->name = "CopyDriver";
        copyHorn->honked.Emit();
        EXPECT_THAT(steps, ElementsAre("CopyDriver:own horn", "Police"));

        steps.clear();
        horn->honked.Emit();
        if (fromTemplate)
            EXPECT_THAT(steps, ElementsAre("Police")); // the template's driver takes no part
        else
            EXPECT_THAT(steps, ElementsAre("Driver:own horn", "Police"));
        // The copied driver and the police. The police stand outside the car, so the same listener
        // hears both horns.
        EXPECT_EQ(copyHorn->honked.connectionCount(), 2);
    }
}

// Waiting on a signal connects the routine to it, and that connection is counted with the others
// until the routine resumes or ends.
Routine AwaitHonk(Horn* horn, Steps* steps) {
    co_await horn->honked;
    steps->push_back("Heard honk");
}

Routine AwaitLap(Signal<int, const std::string&>* lapDone, Steps* steps) {
    for (;;) {
        // Waits anew only after it has been resumed, so a lap fired between the signal and the
        // resume is missed.
        auto [lap, rider] = co_await *lapDone;
        steps->push_back(rider + " lap " + std::to_string(lap));
    }
}

Routine AwaitFinisher(Signal<Listener&>* finished, Steps* steps) {
    // The argument comes through as a reference to the very listener, which must still exist when
    // the routine is resumed.
    Listener& winner = co_await *finished;
    steps->push_back("Won by " + winner.name);
}

TEST_F(SignalTest, ARoutineResumesInTheRoutinePassAfterTheSignalFires) {
    Recorder* rider = world.CreateObject("Rider")->AddComponent<Recorder>(heard, "Rider");
    Horn* horn = world.CreateObject("Car")->AddComponent<Horn>();
    Signal<int, const std::string&> lapDone("lap");
    Signal<Listener&> finished("finish");
    Listener* winner = AddListener(world, heard, "Winner");
    rider->StartRoutine(AwaitHonk(horn, &heard));
    rider->StartRoutine(AwaitLap(&lapDone, &heard));
    rider->StartRoutine(AwaitFinisher(&finished, &heard));
    world.Frame();
    heard.clear();

    // Fires in the frame step. The notes then show the routines resuming after OnFrame and before
    // OnLateFrame, in the order they were started.
    rider->onFrame = [&](Recorder&) {
        horn->honked.Emit();
        lapDone.Emit(1, "Ann");
        lapDone.Emit(2, "Ann"); // the wait took the first one
        finished.Emit(*winner);
    };
    world.Frame();
    EXPECT_THAT(heard, ElementsAre("Rider.OnFrame", "Heard honk", "Ann lap 1", "Won by Winner", "Rider.OnLateFrame"));

    rider->onFrame = nullptr;
    heard.clear();
    world.Frame();
    EXPECT_THAT(heard, ElementsAre("Rider.OnFrame", "Rider.OnLateFrame"));
    // AwaitLap is left, waiting for the next lap; the other two ended after one signal.
    EXPECT_EQ(world.routines().count(), 1);
    EXPECT_EQ(lapDone.connectionCount(), 1);

    // A wait ends with its routine.
    rider->StopAllRoutines();
    EXPECT_EQ(lapDone.connectionCount(), 0);
}

TEST_F(SignalTest, AWaitIsNotCopiedAndEndsWithItsOwner) {
    Horn* horn = world.CreateObject("Car")->AddComponent<Horn>();
    Recorder* rider = world.CreateObject("Rider")->AddComponent<Recorder>(heard, "Rider");
    rider->recordFrames = false;
    rider->StartRoutine(AwaitHonk(horn, &heard));
    // Copies the horn while a routine waits on it. The rider's wait stays with the original, so
    // the copy starts with no connection at all.
    Horn* copy = world.Instantiate(*horn);
    EXPECT_EQ(horn->honked.connectionCount(), 1);
    EXPECT_EQ(copy->honked.connectionCount(), 0);

    world.Destroy(&rider->gameObject());
    // The destroyed rider takes its routine and the wait along, so the honk that follows finds no
    // one and "Heard honk" is missing from the list.
    world.Frame();
    EXPECT_EQ(horn->honked.connectionCount(), 0);
    horn->honked.Emit();
    world.Frame();
    EXPECT_THAT(heard, ElementsAre("Rider.OnCreate", "Rider.OnEnable", "Rider.OnSceneStart", "Rider.OnDisable",
                                   "Rider.OnDestroy"));
}

} // namespace
} // namespace lr
