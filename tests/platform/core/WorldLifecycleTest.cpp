/*
 * Builds small worlds, runs them frame by frame and compares the strings their parts push into one
 * shared list with the exact order expected. Recorders, systems, the input source, routines, hooks
 * and scene builders write to the same Steps, so a single comparison covers the order between
 * them. Most tests create objects, clear the list to drop the setup entries, run the frame under
 * test and then compare. The list is declared before the world that writes to it, so it is
 * destroyed after it; the service test depends on this, because its services still write while the
 * world goes away.
 */
#include "platform/core/World.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace lr {
namespace {

using coretest::Recorder;
using coretest::Steps;
using coretest::WaitThen;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes where a frame calls a system, and keeps the length of each physics step so that a test can
// check both their number and their size.
class RecordingSystem : public FrameSystem {
public:
    explicit RecordingSystem(World& world) : FrameSystem(world) {}
    // Null until the test sets it right after Register. The overrides use it unchecked, so it must
    // be set before the first frame runs.
    Steps* steps = nullptr;
    std::vector<float> fixedSteps;

    void AfterInput() override { steps->push_back("System.AfterInput"); }
    void FixedStep(float dt) override {
        fixedSteps.push_back(dt);
        steps->push_back("System.FixedStep");
    }
    void Animate(float) override { steps->push_back("System.Animate"); }
};

// Adds no events to the vector it is given; it only marks the moment in the frame when input is
// polled.
class NotingInput : public InputSource {
public:
    explicit NotingInput(Steps& steps) : _steps(steps) {}
    void Poll(int64_t, std::vector<InputEvent>&) override { _steps.push_back("Input.Poll"); }

private:
    Steps& _steps;
};

// Gives the object and its recorder the same name, so an entry such as "Wheel.OnEnable" points to
// the object it came from. It takes the world as a parameter so that scene builders can use it
// too.
Recorder* AddRecorder(World& world, Steps& steps, const std::string& name, Transform* parent = nullptr) {
    return world.CreateObject(name, parent)->AddComponent<Recorder>(steps, name);
}

// Queues work for nearly every stage of one frame, in an order different from the expected one, so
// that the order seen comes from the frame and not from the order of the calls.
TEST(WorldLifecycleTest, AFrameRunsItsStepsInTheDocumentedOrder) {
    Steps steps;
    World world(1);
    world.SetInputSource(std::make_shared<NotingInput>(steps));
    world.Register<RecordingSystem>().steps = &steps;
    world.clock().SetFixedDeltaTime(static_cast<float>(GameClock::kFrameSeconds)); // one physics step a frame
    world.SetDrawHook([&] { steps.push_back("Draw"); });
    world.scenes().Register("Next", [&](World&) { steps.push_back("Scene.Build"); });

    Recorder* a = AddRecorder(world, steps, "A");
    Recorder* c = AddRecorder(world, steps, "C");
    // Loading "Next" replaces the scene in the measured frame. Without this, A would be torn down
    // as well and add its own OnDisable and OnDestroy to the end of the list; B is kept for the
    // same reason.
    world.KeepAcrossScenes(a->gameObject());
    // Gets the starts of A and C out of the way, so that B is the only one with an OnSceneStart in
    // the measured frame.
    world.RunFrames(1);
    Recorder* b = AddRecorder(world, steps, "B"); // starts in step 2 of the next frame
    world.KeepAcrossScenes(b->gameObject());
    a->StartRoutine(WaitThen(Wait::NextFrame(), [&] { steps.push_back("Routine.NextFrame"); }));
    a->StartRoutine(WaitThen(Wait::EndOfFrame(), [&] { steps.push_back("Routine.EndOfFrame"); }));
    // Destruction is put off to the end of the frame: C still gets OnFrame and OnLateFrame, and
    // goes just before the new scene is built.
    world.Destroy(&c->gameObject());
    world.LoadScene("Next");
    world.Post([&] { steps.push_back("Posted"); });
    // Drops what creation and the first frame wrote. It must stay after the last setup call, as
    // creating B also adds entries.
    steps.clear();

    world.Frame();

    // B comes after C within each stage because it was created later, even though it starts in
    // this very frame.
    EXPECT_THAT(steps, ElementsAre("Input.Poll", "System.AfterInput",                 // 1
                                   "B.OnSceneStart",                                  // 2
                                   "System.FixedStep",                                // 3
                                   "A.OnFrame", "C.OnFrame", "B.OnFrame",             // 4
                                   "Routine.NextFrame",                               // 5
                                   "System.Animate",                                  // 6
                                   "A.OnLateFrame", "C.OnLateFrame", "B.OnLateFrame", // 7
                                   "Draw",                                            // 8
                                   "Routine.EndOfFrame",                              // 9
                                   "Posted",                                          // 10
                                   "C.OnDisable", "C.OnDestroy", "Scene.Build"));     // 11
}

// The number of steps in one real second is the time scale divided by the step length: 1 / 0.02 =
// 50, 0.5 / 0.02 = 25, and a scale of 0 gives none.
TEST(WorldLifecycleTest, PhysicsStepsFollowScaledTimeAndTheChosenStep) {
    struct Case {
        const char* label;
        float fixedDeltaTime;
        float timeScale;
        size_t steps; // over one real second
    };
    const Case cases[] = {
        {"default step", 0.02f, 1.0f, 50},
        {"finer step", 1.0f / 120.0f, 1.0f, 120},
        {"half speed", 0.02f, 0.5f, 25},
        {"paused", 0.02f, 0.0f, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        Steps steps;
        World world(1);
        RecordingSystem& system = world.Register<RecordingSystem>();
        system.steps = &steps;
        world.clock().SetFixedDeltaTime(test.fixedDeltaTime);
        world.clock().SetTimeScale(test.timeScale);
        world.Advance(1.0);
        EXPECT_EQ(system.fixedSteps.size(), test.steps);
        // The time scale changes how many steps run, not how long each one claims to be: at half
        // speed dt is still 0.02.
        for (float dt : system.fixedSteps)
            EXPECT_FLOAT_EQ(dt, test.fixedDeltaTime);
    }
}

// Objects made by a scene builder stay asleep until the builder returns, so a builder can set up
// all of them before any of their callbacks run. That is why "Build.End" comes before the first
// OnCreate.
TEST(WorldLifecycleTest, ALoadedSceneCreatesEverythingBeforeAnyStart) {
    Steps steps;
    World world(1);
    world.scenes().Register("Level", [&](World& w) {
        Recorder* road = AddRecorder(w, steps, "Road");
        Recorder* rider = AddRecorder(w, steps, "Rider");
        AddRecorder(w, steps, "Wheel", &rider->transform());
        // The template itself writes nothing. The one set of Car entries comes from the copy made
        // by Instantiate, which waits for the builder to end like the other objects.
        GameObject* car = w.CreateTemplate("Car");
        car->AddComponent<Recorder>(steps, "Car");
        w.Instantiate(*car);
        // Silences only the frame entries of Road: its OnCreate, OnEnable and OnSceneStart are
        // still expected below, its OnFrame and OnLateFrame are not.
        road->recordFrames = false;
        steps.push_back("Build.End");
    });
    world.LoadScene("Level");

    world.Frame(); // replaced at the end of this frame
    world.Frame();

    EXPECT_THAT(steps, ElementsAre("Build.End",                               // the builder runs first
                                   "Road.OnCreate", "Road.OnEnable",          // then every object wakes,
                                   "Rider.OnCreate", "Rider.OnEnable",        // in creation order
                                   "Wheel.OnCreate", "Wheel.OnEnable",        //
                                   "Car.OnCreate", "Car.OnEnable",            //
                                   "Road.OnSceneStart", "Rider.OnSceneStart", // next frame, step 2
                                   "Wheel.OnSceneStart", "Car.OnSceneStart",  //
                                   "Rider.OnFrame", "Wheel.OnFrame", "Car.OnFrame", "Rider.OnLateFrame",
                                   "Wheel.OnLateFrame", "Car.OnLateFrame"));
}

// Outside a scene builder a copy wakes at once: its OnCreate and OnEnable run before Instantiate
// returns, so the caller can use it on the next line. Its start and its frame steps wait for the
// next frame.
TEST(WorldLifecycleTest, ACopyIsCreatedInsideInstantiateAndStartsBeforeItsFirstFrame) {
    Steps steps;
    World world(1);
    GameObject* car = world.CreateTemplate("Car");
    car->AddComponent<Recorder>(steps, "Car");
    Recorder* spawner = AddRecorder(world, steps, "Spawner");
    spawner->onFrame = [&](Recorder& self) {
        // The counter is still 0 while the first frame runs, so exactly one copy is made. Without
        // the check the second frame would make another and change its expected list.
        if (world.clock().frame() == 0) {
            world.Instantiate(*car);
            self.Note("Instantiated");
        }
    };

    world.Frame();
    // The copy has no Car.OnLateFrame here although it was made before the late step of this
    // frame: an object that has not started gets no frame steps.
    EXPECT_THAT(steps, ElementsAre("Spawner.OnCreate", "Spawner.OnEnable", "Spawner.OnSceneStart", "Spawner.OnFrame",
                                   "Car.OnCreate", "Car.OnEnable", "Spawner.Instantiated", "Spawner.OnLateFrame"));
    steps.clear();
    world.Frame();
    EXPECT_THAT(steps, ElementsAre("Car.OnSceneStart", "Spawner.OnFrame", "Car.OnFrame", "Spawner.OnLateFrame",
                                   "Car.OnLateFrame"));
}

// A behaviour that is disabled, or sits on an inactive object, waits; made by a scene builder or as a copy.
TEST(WorldLifecycleTest, ADisabledBehaviourOrInactiveObjectWaitsUntilWoken) {
    // What is switched off: the component, the object that holds it, or the parent of that object.
    // In the last case the child is active itself and sleeps only because of its parent.
    enum class Asleep { Behaviour, Object, Parent };
    struct Case {
        const char* label;
        Asleep asleep;
        // Entries expected after creation and after waking. A disabled behaviour on an active
        // object is already created and lacks only OnEnable, while one on an inactive object has
        // had neither call.
        std::vector<std::string> whenMade;
        std::vector<std::string> whenWoken;
    };
    const Case cases[] = {
        {"disabled behaviour", Asleep::Behaviour, {"X.OnCreate"}, {"X.OnEnable"}},
        {"inactive object", Asleep::Object, {}, {"X.OnCreate", "X.OnEnable"}},
        {"inactive parent", Asleep::Parent, {}, {"X.OnCreate", "X.OnEnable"}},
    };
    for (const Case& test : cases) {
        for (bool asCopy : {false, true}) {
            SCOPED_TRACE(std::string(test.label) + (asCopy ? ", copied" : ", built by the scene"));
            Steps steps;
            World world(1);
            GameObject* root = nullptr;
            // Switches things off after adding the component. This is early enough because both
            // callers build where nothing has woken yet, inside a scene builder or under a
            // template; otherwise OnCreate and OnEnable would already have run.
            auto make = [&](World& w, GameObject* top) {
                GameObject* child = w.CreateObject("Child", &top->transform());
                Recorder* x = child->AddComponent<Recorder>(steps, "X");
                // Leaves only the entries for creating, enabling, starting and disabling, so the
                // frames run below add no OnFrame or OnLateFrame to the comparisons.
                x->recordFrames = false;
                if (test.asleep == Asleep::Behaviour)
                    x->SetEnabled(false);
                if (test.asleep == Asleep::Object)
                    child->SetActive(false);
                if (test.asleep == Asleep::Parent)
                    top->SetActive(false);
            };
            if (asCopy) {
                GameObject* original = world.CreateTemplate("Root");
                make(world, original);
                // From here on root is the copy, so the checks below wake the copy and leave the
                // template alone.
                root = world.Instantiate(*original);
            } else {
                world.scenes().Register("Level", [&](World& w) {
                    root = w.CreateObject("Root");
                    make(w, root);
                });
                world.Boot("Level");
            }
            world.RunFrames(3);
            EXPECT_EQ(steps, test.whenMade);

            steps.clear();
            // Found by name and not remembered from make, because in the copied case make only saw
            // the child of the template.
            GameObject& child = root->transform().Find("Child")->gameObject();
            if (test.asleep == Asleep::Behaviour)
                child.GetComponent<Recorder>()->SetEnabled(true);
            if (test.asleep == Asleep::Object)
                child.SetActive(true);
            if (test.asleep == Asleep::Parent)
                root->SetActive(true);
            // Compared before another frame runs: waking calls OnCreate and OnEnable within
            // SetEnabled or SetActive.
            EXPECT_EQ(steps, test.whenWoken);

            steps.clear();
            world.RunFrames(2);
            // Two frames are run but one start is expected, so this also shows that the start is
            // not repeated.
            EXPECT_THAT(steps, ElementsAre("X.OnSceneStart"));

            // Sleeping again and waking again does not start or create it twice.
            steps.clear();
            // Switching the root off and on reaches the child in all three cases, also where the
            // component or the child was the one that slept before.
            root->SetActive(false);
            root->SetActive(true);
            world.RunFrames(1);
            EXPECT_THAT(steps, ElementsAre("X.OnDisable", "X.OnEnable"));
        }
    }
}

// An exception ends only the call that threw it. Road still gets its OnFrame after Rider has
// failed, Rider still gets its own OnLateFrame, and the error text in the log names the step and
// the object.
TEST(WorldLifecycleTest, AFailingStepIsLoggedAndTheFrameGoesOn) {
    Steps steps;
    World world(1);
    auto sink = std::make_shared<CaptureSink>();
    world.log().AddSink(sink);
    Recorder* rider = AddRecorder(world, steps, "Rider");
    rider->onFrame = [](Recorder&) { throw std::runtime_error("flat tyre"); };
    Recorder* road = AddRecorder(world, steps, "Road");
    road->StartRoutine("Crumble", WaitThen(Wait::NextFrame(), [] { throw std::runtime_error("pothole"); }));
    // OnCreate and OnEnable ran when the recorders were added, so the list compared below begins
    // with OnSceneStart.
    steps.clear();

    world.Frame();

    // Rider.OnFrame is listed although its handler throws, because the recorder notes the step
    // before it calls the handler.
    EXPECT_THAT(steps, ElementsAre("Rider.OnSceneStart", "Road.OnSceneStart", "Rider.OnFrame", "Road.OnFrame",
                                   "Rider.OnLateFrame", "Road.OnLateFrame"));
    EXPECT_TRUE(sink->Contains("Error in OnFrame of Rider: flat tyre"));
    EXPECT_TRUE(sink->Contains("Routine Crumble of Road ended with an error: pothole"));
    // A routine that ends with an error is removed and not run again.
    EXPECT_EQ(world.routines().count(), 0);
}

// On a live object each of these switches would write OnDisable or OnEnable; on a template they
// write nothing.
TEST(WorldLifecycleTest, TemplatesAndTheirComponentsNeverGetSteps) {
    Steps steps;
    World world(1);
    GameObject* car = world.CreateTemplate("Car");
    Recorder* recorder = car->AddComponent<Recorder>(steps, "Car");
    world.CreateObject("Wheel", &car->transform())->AddComponent<Recorder>(steps, "Wheel");
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    car->SetActive(false);
    car->SetActive(true);
    world.RunFrames(3);
    EXPECT_THAT(steps, IsEmpty());
    EXPECT_EQ(world.FindFirst<Recorder>(true), nullptr);
    // Objects under a template count as templates too, so Car and its child Wheel make two, and
    // neither is among the live objects.
    EXPECT_EQ(world.templateCount(), 2);
    EXPECT_EQ(world.liveObjectCount(), 0);
}

// Behaviours that declare only some frame steps, or declare them out of sight.
class Mirror : public Behaviour { // a late step only
public:
    Mirror(Steps& steps, std::string name) : name(std::move(name)), _steps(&steps) {}
    // Public so that the test can rename the copy and tell its entries from those of the original.
    std::string name;

protected:
    void OnLateFrame() override { _steps->push_back(name + ".OnLateFrame"); }

private:
    // Instantiate carries this pointer over to the copy, so the original and the copy write to the
    // same list.
    Steps* _steps;
};

// The override is private and the class cannot be derived from, so a test for the step that needs
// access to the member would miss it. The call itself works through the virtual function of the
// base class.
class Sealed final : public Behaviour {
public:
    explicit Sealed(Steps& steps) : _steps(&steps) {}

private:
    void OnFrame() override { _steps->push_back("Sealed.OnFrame"); } // private and final: still called

    Steps* _steps;
};

// Declares no step of its own, so looking only at what the class itself declares would miss the
// inherited ones.
class Siren : public Recorder { // steps inherited from Recorder
public:
    using Recorder::Recorder;
};

// Mixes classes with both steps, one or none. Each list must leave out those without the step and
// keep the others in creation order.
TEST(WorldLifecycleTest, FrameStepsGoOnlyToClassesThatHaveThemInCreationOrder) {
    Steps steps;
    World world(1);
    AddRecorder(world, steps, "A");
    world.CreateObject("Coin")->AddComponent<Behaviour>(); // has neither
    Mirror* mirror = world.CreateObject("M")->AddComponent<Mirror>(steps, "M");
    world.CreateObject("Sealed")->AddComponent<Sealed>(steps);
    world.CreateObject("S")->AddComponent<Siren>(steps, "S");
    // Passing a component copies its object and returns the matching component of the copy. The
    // copy was created last, so it comes last among the late steps.
    world.Instantiate(*mirror)->name = "MCopy";
    // Takes up the starts, so that the next frame holds nothing but frame steps.
    world.Frame();
    steps.clear();

    world.Frame();

    EXPECT_THAT(steps, ElementsAre("A.OnFrame", "Sealed.OnFrame", "S.OnFrame",                               // 4
                                   "A.OnLateFrame", "M.OnLateFrame", "S.OnLateFrame", "MCopy.OnLateFrame")); // 7
}

// A service with no part in the frame that notes when it goes.
class Ledger : public Service {
public:
    Ledger(World& world, Steps& steps, std::string name) : Service(world), _steps(steps), _name(std::move(name)) {}
    // Writes during destruction, so the list has to outlive the world that owns the service.
    ~Ledger() override { _steps.push_back(_name + ".Gone"); }

private:
    Steps& _steps;
    std::string _name;
};

// A type of its own, so that a second ledger can be registered beside the first.
class AdLedger : public Ledger {
public:
    using Ledger::Ledger;
};

// Used only for lookups that must fail: FindSystem returns null for it, while System ends the
// program.
class Unregistered : public Service {
public:
    using Service::Service;
};

// The inner block ends the life of the world while the list still exists, so the entries written
// by the services as they go can be compared afterwards.
TEST(WorldLifecycleTest, ServicesAreRegisteredWhenTheWorldIsBuiltAndGoInReverseOrder) {
    Steps steps;
    {
        World world(1);
        Ledger& coins = world.Register<Ledger>(steps, "Coins");
        world.Register<RecordingSystem>().steps = &steps;
        EXPECT_EQ(&world.System<Ledger>(), &coins);
        EXPECT_EQ(world.FindSystem<Unregistered>(), nullptr);
        world.Frame();
        // There is no System.FixedStep because one frame, about 0.017 seconds, is shorter than the
        // default physics step of 0.02.
        EXPECT_THAT(steps, ElementsAre("System.AfterInput", "System.Animate")); // the ledger takes no part
        steps.clear();
        // Registered last, after a frame has already run, and therefore the first to go.
        world.Register<AdLedger>(steps, "Ads");
    }
    EXPECT_THAT(steps, ElementsAre("Ads.Gone", "Coins.Gone"));
}

// EXPECT_DEATH runs the lookup in a child process and matches the text against its error output,
// so the test program itself goes on. GoogleTest runs suites whose names end in DeathTest before
// the others.
TEST(WorldLifecycleDeathTest, LookingUpAServiceThatWasNeverRegisteredStopsTheProgramNamingIt) {
    World world(1);
    EXPECT_DEATH(world.System<Unregistered>(), "no Unregistered service was registered with the world");
}

} // namespace
} // namespace lr
