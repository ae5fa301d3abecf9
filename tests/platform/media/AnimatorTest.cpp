#include "platform/media/Animator.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// The rider's table: slow "ride" and fast "boost" switched by "on" and "off", and a half-second "hit" from any
// state that goes back to riding.
Animator* MakeRiderAnimator(World& world) {
    auto* animator = world.CreateObject("Rider")->AddComponent<Animator>(
        std::vector<AnimatorState>{{"ride"}, {"boost"}, {"hit", 0.5f, "ride"}},
        std::vector<AnimatorTransition>{{"ride", "boost", "off"}, {"boost", "ride", "on"}, {"", "hit", "hit"}});
    world.RunFrames(1); // scene start
    return animator;
}

// Sets a trigger from its frame step, as the rider does when the screen is pressed.
struct Presser : Behaviour {
    Animator* animator = nullptr;
    bool press = false;
    void OnFrame() override {
        if (press)
            animator->SetTrigger("off");
        press = false;
    }
};

TEST(AnimatorTest, ATriggerTakesItsTransitionOnTheNextFrame) {
    World world(1);
    Animator* animator = MakeRiderAnimator(world);
    auto* presser = world.CreateObject("Input")->AddComponent<Presser>();
    presser->animator = animator;
    world.Frame();
    EXPECT_EQ(animator->stateName(), "ride");

    presser->press = true;
    world.Frame(); // set in this frame's frame step, before the animator's late step
    EXPECT_EQ(animator->stateName(), "ride");
    EXPECT_TRUE(animator->IsTriggerPending("off"));
    world.Frame();
    EXPECT_EQ(animator->stateName(), "boost");
    EXPECT_FALSE(animator->IsTriggerPending("off"));
}

TEST(AnimatorTest, ATriggerWithNoTransitionWaitsUntilResetOrUsed) {
    World world(1);
    Animator* animator = MakeRiderAnimator(world);
    animator->SetTrigger("on"); // no transition from "ride" uses it
    world.RunFrames(3);
    EXPECT_EQ(animator->stateName(), "ride");
    EXPECT_TRUE(animator->IsTriggerPending("on"));

    animator->SetTrigger("off");
    world.Frame(); // "off" moves to boost; "on" is still pending and takes the next frame
    EXPECT_EQ(animator->stateName(), "boost");
    world.Frame();
    EXPECT_EQ(animator->stateName(), "ride");

    animator->SetTrigger("off");
    animator->ResetTrigger("off"); // set and reset in the same frame: nothing happens
    world.RunFrames(2);
    EXPECT_EQ(animator->stateName(), "ride");
}

TEST(AnimatorTest, AnAnyStateTriggerAndATimedStateReturn) {
    World world(1);
    Animator* animator = MakeRiderAnimator(world);
    std::vector<std::string> entered;
    animator->onStateEntered.Connect(*animator, [&](Animator&, const std::string& state) { entered.push_back(state); });
    animator->SetTrigger("off");
    world.Frame();
    animator->SetTrigger("hit");
    world.Frame();
    EXPECT_EQ(animator->stateName(), "hit");
    world.Advance(0.45);
    EXPECT_EQ(animator->stateName(), "hit");
    world.Advance(0.1);
    EXPECT_EQ(animator->stateName(), "ride");
    EXPECT_EQ(entered, (std::vector<std::string>{"boost", "hit", "ride"}));
}

TEST(AnimatorTest, UnknownStatesAreReportedAndIgnored) {
    World world(1);
    auto log = std::make_shared<CaptureSink>();
    world.log().AddSink(log);
    auto* animator = world.CreateObject("Enemy")->AddComponent<Animator>(
        std::vector<AnimatorState>{{"idle"}}, std::vector<AnimatorTransition>{{"idle", "jump", "go"}});
    EXPECT_TRUE(log->Contains("Animator on Enemy: transition on go to unknown state jump is ignored"));
    animator->SetTrigger("go");
    world.RunFrames(3);
    EXPECT_EQ(animator->stateName(), "idle");
}

} // namespace
} // namespace lr
