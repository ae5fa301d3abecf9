/*
 * Times the splash screen in frames, from its reveal to the load of the scene it names. For each
 * delay a Splash scene with an interface and a SplashScreen is registered and booted, and the
 * fader's alpha and the active scene are then sampled at chosen frames. The samples depend on the
 * frames already run, so changing one count shifts those after it.
 */
#include "level/SplashScreen.h"

#include "platform/framework/RoundScene.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

constexpr int kFramesPerSecond = 60;

TEST(SplashScreenTest, TheSplashFadesInAndLoadsItsSceneOnlyAfterADelayOfMoreThanOneSecond) {
    struct Case {
        float delay;
        int loadsAfterFrames; // 0: never
    };
    // 1.0 is the boundary: a delay of exactly one second still never loads.
    const Case cases[] = {{0.5f, 0}, {1.0f, 0}, {3.0f, 5 * kFramesPerSecond}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        RoundScene scene;
        scene.world.scenes().Register("Splash", [&](World& w) {
            RoundScene::MakeInterface(w);
            auto* splash = w.CreateObject("Splash")->AddComponent<SplashScreen>();
            splash->AutoSkipDelay = c.delay;
            splash->FirstLevel = "StartScreen";
        });
        scene.world.Boot("Splash");
        auto* screen = scene.world.FindFirst<InterfaceManager>();
        scene.world.RunFrames(kFramesPerSecond + 1);
        EXPECT_FLOAT_EQ(screen->faderAlpha(), 0.0f) << "revealed over a second";

        if (c.loadsAfterFrames == 0) {
            scene.world.RunFrames(10 * kFramesPerSecond);
            EXPECT_EQ(scene.world.activeSceneName(), "Splash");
            continue;
        }
        // With a delay of 3, 61 frames have run and 300 - 60 - 3 = 237 more make 298, just short
        // of the load. The four frames further down reach 302, so the load must fall within that
        // narrow window around frame 300.
        scene.world.RunFrames(c.loadsAfterFrames - kFramesPerSecond - 3);
        EXPECT_EQ(scene.world.activeSceneName(), "Splash");
        EXPECT_FLOAT_EQ(screen->faderAlpha(), 1.0f) << "covered again before the load";
        scene.world.RunFrames(4);
        EXPECT_EQ(scene.world.activeSceneName(), "StartScreen");
    }
}

} // namespace
} // namespace lr::test
