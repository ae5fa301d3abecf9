/*
 * Queues destroys on a small World, steps it frame by frame and checks what is left. A destroy
 * takes effect at the end of a frame, so the tests first request it, then run the frame, then read
 * the handles, the recorded steps and the routine count. Raw pointers to a doomed object are used
 * only up to that frame; afterwards a Ref answers for it. The last test runs a table of actions
 * from inside the teardown hooks and looks for routines and parent links that outlive their owner.
 */
#include "platform/core/World.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace lr {
namespace {

using coretest::Recorder;
using coretest::Steps;
using coretest::Ticker;
using ::testing::ElementsAre;

class Mirror : public Behaviour {};

// RunFrames(1) plays frame 0, so the code guarded by frame() == 1 runs in the single Frame() that
// follows. Police asks for the destroy in its frame step and looks again in the late step of the
// same frame: the handles must still read alive while destroyPending() is already true.
TEST(DestroyTest, HandlesReadAsGoneAtTheEndOfTheFrameOfTheDestroy) {
    Steps steps;
    World world(1);
    GameObject* car = world.CreateObject("Car");
    Recorder* engine = car->AddComponent<Recorder>(steps, "Engine");
    GameObject* wheel = world.CreateObject("Wheel", &car->transform());
    Mirror* mirror = world.CreateObject("Mirror", &wheel->transform())->AddComponent<Mirror>();
    Ref<GameObject> carRef(car), wheelRef(wheel);
    Ref<Recorder> engineRef(engine);
    Ref<Mirror> mirrorRef(mirror);
    Ref<Transform> wheelTransform(&wheel->transform());
    std::vector<bool> aliveInLateFrame;

    Recorder* police = world.CreateObject("Police")->AddComponent<Recorder>(steps, "Police");
    // Keeps per-frame entries out of steps. ElementsAre matches the whole list, so one extra entry
    // would fail the test.
    police->recordFrames = false;
    police->onFrame = [&](Recorder&) {
        if (world.clock().frame() == 1)
            world.Destroy(car);
    };
    police->onLateFrame = [&](Recorder&) {
        if (world.clock().frame() == 1) {
            aliveInLateFrame = {carRef.alive(), wheelRef.alive(), mirrorRef.alive(), car->destroyPending()};
        }
    };
    engine->recordFrames = false;
    world.RunFrames(1);
    // Drops what frame 0 recorded, so that the list checked below holds the teardown steps alone.
    steps.clear();

    world.Frame();

    EXPECT_THAT(aliveInLateFrame, ElementsAre(true, true, true, true));
    EXPECT_THAT(steps, ElementsAre("Engine.OnDisable", "Engine.OnDestroy"));
    // The pointers to RefBase let handles to objects, components and a transform share one loop.
    // Besides reading as dead, each must hand out null rather than the old address.
    for (const RefBase* ref :
         std::initializer_list<const RefBase*>{&carRef, &wheelRef, &engineRef, &mirrorRef, &wheelTransform}) {
        EXPECT_FALSE(ref->alive());
        EXPECT_EQ(ref->object(), nullptr);
    }
    EXPECT_FALSE(carRef);
    EXPECT_EQ(world.FindObject("Wheel"), nullptr);
    // Car took Wheel and Mirror with it, so of the four objects just Police is left.
    EXPECT_EQ(world.liveObjectCount(), 1);
}

// The destroys are requested before the first frame, yet Horn still gets OnSceneStart in that
// frame: a pending component goes through its start step before its teardown pair runs.
TEST(DestroyTest, DestroyingAChildOrAComponentLeavesTheRest) {
    Steps steps;
    World world(1);
    GameObject* car = world.CreateObject("Car");
    GameObject* wheel = world.CreateObject("Wheel", &car->transform());
    GameObject* seat = world.CreateObject("Seat", &car->transform());
    Recorder* horn = car->AddComponent<Recorder>(steps, "Horn");
    horn->recordFrames = false;
    Ref<Recorder> hornRef(horn);

    world.Destroy(wheel);
    world.Destroy(horn);
    world.Destroy(&car->transform()); // refused: the transform goes with its object
    world.Frame();

    EXPECT_FALSE(hornRef);
    EXPECT_EQ(car->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(car->transform().childCount(), 1);
    // Seat was the second child and moves up to index 0 once Wheel has left the list.
    EXPECT_EQ(car->transform().GetChild(0), &seat->transform());
    EXPECT_EQ(world.liveObjectCount(), 2);
    EXPECT_THAT(steps,
                ElementsAre("Horn.OnCreate", "Horn.OnEnable", "Horn.OnSceneStart", "Horn.OnDisable", "Horn.OnDestroy"));
}

// The delay runs on scaled game time at 60 frames a second. Ten frames give 0.167 s, the 200
// frames at scale 0 add nothing, and 19 more bring the total to 29/60 s, just short of the 0.5 s
// asked for.
TEST(DestroyTest, ADelayedDestroyCountsGameSecondsAndHoldsWhileTimeStandsStill) {
    World world(1);
    GameObject* bomb = world.CreateObject("Bomb");
    Ref<GameObject> bombRef(bomb);
    world.Destroy(bomb, 0.5f);
    EXPECT_FALSE(bomb->destroyPending()); // not this frame

    world.RunFrames(10);
    world.clock().SetTimeScale(0.0f);
    // A delay counted in plain frames would run out in this stretch, since 0.5 s is only 30
    // frames.
    world.RunFrames(200);
    EXPECT_TRUE(bombRef);
    world.clock().SetTimeScale(1.0f);
    world.RunFrames(19); // 29 frames = 0.483 s of game time
    EXPECT_TRUE(bombRef);
    world.Frame(); // 30 frames = 0.5 s
    EXPECT_FALSE(bombRef);
}

// Car is the only object destroyed by name. The routine on its child Light has to end as well,
// although it waits for the end of the frame, close to the moment of the destroy.
TEST(DestroyTest, DestroyingEndsTheRoutinesOfTheWholeHierarchy) {
    Steps steps;
    World world(1);
    GameObject* car = world.CreateObject("Car");
    Recorder* engine = car->AddComponent<Recorder>(steps, "Engine");
    Recorder* light = world.CreateObject("Light", &car->transform())->AddComponent<Recorder>(steps, "Light");
    int engineTicks = 0, lightTicks = 0;
    engine->StartRoutine(Ticker(&engineTicks));
    light->StartRoutine(Ticker(&lightTicks, Wait::EndOfFrame()));
    ASSERT_EQ(world.routines().count(), 2);

    world.Destroy(car);
    world.Frame(); // the routines still run in this frame
    // A routine that survived would go on counting here and push its counter past 2.
    world.RunFrames(3);

    EXPECT_EQ(engineTicks, 2);
    EXPECT_EQ(lightTicks, 2);
    EXPECT_EQ(world.routines().count(), 0);
}

TEST(DestroyTest, AnObjectThatNeverWokeGetsNoDestroyStep) {
    Steps steps;
    World world(1);
    GameObject* parked = world.CreateObject("Parked");
    // Must come before AddComponent: on an active object the recorder would get OnCreate and
    // OnEnable, and then a matching teardown.
    parked->SetActive(false);
    parked->AddComponent<Recorder>(steps, "Parked");
    world.Destroy(parked);
    world.Frame();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(world.liveObjectCount(), 0);
}

TEST(DestroyTest, ADestroyStepMayAskForMoreDestroysInTheSameFrame) {
    Steps steps;
    World world(1);
    GameObject* fuse = world.CreateObject("Fuse");
    GameObject* barrel = world.CreateObject("Barrel");
    Ref<GameObject> barrelRef(barrel);
    struct Chain : Behaviour {
        GameObject* next = nullptr;
        // Runs while Fuse is being torn down, so this request arrives after the frame's destroys
        // have begun. Barrel must still go in that same frame, as the test runs no second one.
        void OnDestroy() override { world().Destroy(next); }
    };
    fuse->AddComponent<Chain>()->next = barrel;
    world.Destroy(fuse);
    world.Frame();
    EXPECT_FALSE(barrelRef);
}

// Steps that run while an object is being destroyed may still poke at it; none of that may leave anything behind
// that points at freed memory.
class Dying : public Behaviour {
public:
    std::function<void(Dying&)> onDisable, onDestroy;
    // Lives inside the behaviour on purpose: a routine that outlived its owner would count into
    // freed memory.
    int ticks = 0;

protected:
    void OnDisable() override {
        // The fuse's Dying never gets hooks, and calling an empty std::function throws, hence the
        // check here and in OnDestroy.
        if (onDisable)
            onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy)
            onDestroy(*this);
    }
};

TEST(DestroyTest, TeardownStepsLeaveNothingDangling) {
    // One action to run during teardown. A null function means that hook does nothing; onChild
    // marks the case whose routine belongs to the child and may rightly live on when just the
    // bomb's behaviour is destroyed.
    struct Case {
        const char* label;
        std::function<void(World&, Dying&)> onDisable, onDestroy;
        bool onChild = false;
    };
    const Case cases[] = {
        {"start a routine in OnDisable", [](World&, Dying& d) { d.StartRoutine(Ticker(&d.ticks)); }, nullptr},
        {"start a routine in OnDestroy", nullptr, [](World&, Dying& d) { d.StartRoutine(Ticker(&d.ticks)); }},
        {"start a routine on the child in OnDestroy", nullptr,
         [](World&, Dying& d) {
             Dying* child = d.transform().GetChild(0)->gameObject().GetComponent<Dying>();
             if (child)
                 child->StartRoutine(Ticker(&child->ticks));
         },
         true},
        {"move the child under a live object", nullptr,
         [](World& w, Dying& d) {
             if (d.transform().childCount() > 0)
                 d.transform().GetChild(0)->SetParent(&w.FindObject("Road")->transform());
         }},
        {"move a live object under itself", nullptr,
         [](World& w, Dying& d) { w.FindObject("Road")->transform().SetParent(&d.transform()); }},
        {"add a component to itself", nullptr,
         [](World&, Dying& d) {
             // Several additions rather than one, so that a component list that grows by
             // reallocating is likely to move while teardown is using it.
             for (int i = 0; i < 8; ++i)
                 d.gameObject().AddComponent<Mirror>();
         }},
    };
    for (const Case& test : cases) {
        // Each action runs twice, once with the whole bomb destroyed and once with its Dying
        // component alone. In the second run the bomb and the fuse stay alive, which changes what
        // may remain afterwards.
        for (bool destroyComponent : {false, true}) {
            SCOPED_TRACE(std::string(test.label) + (destroyComponent ? ", destroying the behaviour" : ""));
            World world(1);
            GameObject* road = world.CreateObject("Road");
            GameObject* bomb = world.CreateObject("Bomb");
            Dying* dying = bomb->AddComponent<Dying>();
            Dying* fuse = world.CreateObject("Fuse", &bomb->transform())->AddComponent<Dying>();
            dying->onDisable = [&](Dying& d) {
                if (test.onDisable)
                    test.onDisable(world, d);
            };
            dying->onDestroy = [&](Dying& d) {
                if (test.onDestroy)
                    test.onDestroy(world, d);
            };
            Ref<GameObject> roadRef(road);
            Ref<Dying> fuseRef(fuse);

            if (destroyComponent) {
                world.Destroy(dying);
            } else {
                world.Destroy(bomb);
            }
            // The first frame does the teardown; the other two give a leftover routine or link the
            // chance to touch what was freed.
            world.RunFrames(3);

            ASSERT_TRUE(roadRef);
            EXPECT_EQ(road->transform().position(), glm::vec3(0.0f));
            // With the whole bomb gone, Road must be the sole survivor. The fuse dies even if
            // OnDestroy moved it under Road, and Road must not be dragged along by being moved
            // under the bomb. After a component-only destroy such moves are ordinary, so the
            // hierarchy is not checked.
            if (!destroyComponent) {
                EXPECT_EQ(road->transform().parent(), nullptr); // moved under the dying bomb: left at the root
                EXPECT_FALSE(fuseRef);
                EXPECT_EQ(road->transform().childCount(), 0);
                EXPECT_EQ(world.liveObjectCount(), 1);
            }
            // Only a routine of the surviving child may remain.
            EXPECT_EQ(world.routines().count(), destroyComponent && test.onChild ? 1 : 0);
        }
    }
}

} // namespace
} // namespace lr
