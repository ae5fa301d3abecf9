/*
 * Checks that the analytics front configures its two services, sends each event to both, and stays
 * the single front of its world across scene changes. The fixture boots a scene that holds the
 * front and then loads a level whose label supplies the level number, so each fixture test starts
 * with a front that has already outlived its own scene. Event names are read from the world's
 * recorder and messages from a captured log. Both also hold what start-up produced, so tests that
 * look at later output note the count or clear the log first.
 */
#include "services/AnalyticsManager.h"

#include "level/GameController.h"
#include "platform/PlatformServices.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/sdk/AppEventsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace lr::Analytics {
namespace {

// The boot scene's analytics front, and a level scene whose controller shows `label`.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    // The order matters: the platform services must exist before a scene uses them, and the log
    // sink is added before the boot so that start-up lines are captured too.
    AnalyticsManagerTest() {
        RegisterPlatformServices(world);
        world.log().AddSink(log);
        world.scenes().Register("Boot", [](World& w) {
            GameObject* front = w.CreateObject("Analytics");
            auto* manager = front->AddComponent<AnalyticsManager>();
            // The keys are set while the scene is being built, before the frame after the boot in
            // which the front starts with them.
            manager->AF_devKey = "dev-key-123";
            manager->AF_AndroidAppID = "com.example.lanerider";
            front->AddComponent<AppsFlyerService>();
            front->AddComponent<FacebookService>();
        });
        world.scenes().Register("Level", [this](World& w) {
            auto* label = w.CreateObject("Label")->AddComponent<Text>();
            // The local pointer hides the fixture's member of the same name, so the text has to be
            // reached through this. It is read when the level loads, not when the scene is
            // registered.
            label->text = this->label;
            auto* controller = w.CreateObject("GameController")->AddComponent<GameController>();
            controller->SetEnabled(false); // only its label takes part here
            controller->levelCycleIDText = label;
        });
        world.Boot("Boot");
        world.Frame();
        world.LoadScene("Level");
        world.Frame();
    }

    std::vector<std::string> Sent() {
        std::vector<std::string> names;
        for (const auto& event : world.System<AnalyticsRecorder>().events())
            names.push_back(event.name);
        return names;
    }

    std::string label = "15";
    World world;
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
};

TEST_F(AnalyticsManagerTest, LevelEventsCarryTheLabelsNumberToBothServicesInOrder) {
    ASSERT_NE(AnalyticsManager::Instance(world), nullptr);
    // Start-up may already have recorded events; only those from this index on belong to the four
    // calls below.
    size_t before = Sent().size();
    log->Clear();
    AnalyticsManager::Instance(world)->SendLevelStart();
    AnalyticsManager::Instance(world)->SendLevelRestart();
    AnalyticsManager::Instance(world)->SendLevelFinish();
    AnalyticsManager::Instance(world)->SendShopButtonClicked();
    std::vector<std::string> all = Sent();
    std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    // Each call sends to af first and fb second before the next begins, so the two services
    // alternate and the level number 15 comes from the label.
    EXPECT_EQ(sent, (std::vector<std::string>{"af_level_15_start", "fb_level_15_start", "af_level_15_restart",
                                              "fb_level_15_restart", "af_level_15_finish", "fb_level_15_finish",
                                              "af_shop_button_clicked", "fb_shop_button_clicked"}));
    EXPECT_EQ(log->Count("Event name: "), 8);
    for (const std::string& line : log->lines())
        EXPECT_EQ(line.find("dev-key-123"), std::string::npos);
}

TEST_F(AnalyticsManagerTest, StartUpConfiguresBothServicesAndTheFrontOutlivesTheScene) {
    EXPECT_TRUE(log->Contains("AF_AppID: com.example.lanerider"));
    EXPECT_TRUE(world.System<AttributionSdk>().started());
    EXPECT_TRUE(world.System<AttributionSdk>().hasDevKey());
    // One activation for one start; loading the level does not initialise the services again.
    EXPECT_EQ(world.System<AppEventsSdk>().activations(), 1);
    EXPECT_EQ(world.activeSceneName(), "Level");
    EXPECT_NE(world.FindFirst<AnalyticsManager>(), nullptr);
}

TEST_F(AnalyticsManagerTest, ASecondFrontDestroysItselfAfterInitialisingOnceMore) {
    AnalyticsManager* first = AnalyticsManager::Instance(world);
    world.LoadScene("Boot");
    // Two frames give the second front time to start and then to be removed.
    world.RunFrames(2);
    EXPECT_EQ(AnalyticsManager::Instance(world), first);
    EXPECT_EQ(world.FindAll<AnalyticsManager>().size(), 1u);
    // The second front initialises the service before it goes, so the count is 2 although only one
    // front is left.
    EXPECT_EQ(world.System<AttributionSdk>().initCount(), 2);
    EXPECT_EQ(world.System<AppEventsSdk>().activations(), 2) << "already initialised: one more activation";
}

TEST_F(AnalyticsManagerTest, TheConversionCallbacksReachTheLivingFrontOnlyOnceTheSecondHasGone) {
    world.LoadScene("Boot");
    world.RunFrames(2); // the second front has initialised the service again and destroyed itself
    AttributionSdk& sdk = world.System<AttributionSdk>();
    log->Clear();
    sdk.conversionDataSucceeded.Emit("organic install");
    sdk.conversionDataFailed.Emit("timed out");
    sdk.appOpenAttributed.Emit("deep link");
    sdk.appOpenAttributionFailed.Emit("no link");
    // Each message appears once. A second front still listening after its removal would double the
    // lines.
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"AppsFlyer onConversionDataSuccess: organic install",
                                                      "AppsFlyer onConversionDataFail: timed out",
                                                      "AppsFlyer onAppOpenAttribution: deep link",
                                                      "AppsFlyer onAppOpenAttributionFailure: no link"}));
}

TEST_F(AnalyticsManagerTest, ALabelThatIsNotANumberSendsNoLevelEvent) {
    // The controller was disabled when the level was built, so the search has to include inactive
    // ones.
    world.FindFirst<GameController>(true)->levelCycleIDText->text = "three";
    size_t before = Sent().size();
    AnalyticsManager::Instance(world)->SendLevelStart();
    EXPECT_EQ(Sent().size(), before);
    EXPECT_TRUE(log->Contains("is not a level number"));
}

TEST(AnalyticsManagerWorldsTest, EachWorldHasItsOwnFront) {
    auto boot = [](World& w) {
        GameObject* front = w.CreateObject("Analytics");
        front->AddComponent<AnalyticsManager>();
        front->AddComponent<AppsFlyerService>();
        front->AddComponent<FacebookService>();
    };
    World first(1);
    World second(2);
    // Both worlds are alive at the same time, so a front shared between them would make the second
    // world's own front remove itself as a duplicate.
    for (World* world : {&first, &second}) {
        RegisterPlatformServices(*world);
        world->scenes().Register("Boot", boot);
        world->Boot("Boot");
        world->RunFrames(2);
    }
    ASSERT_NE(AnalyticsManager::Instance(first), nullptr);
    ASSERT_NE(AnalyticsManager::Instance(second), nullptr);
    EXPECT_EQ(&AnalyticsManager::Instance(first)->world(), &first);
    EXPECT_EQ(&AnalyticsManager::Instance(second)->world(), &second);
    EXPECT_EQ(second.FindAll<AnalyticsManager>().size(), 1u) << "the second world's front stays";

    // A copy of a registered front is not registered: it goes, as a second front does.
    second.Instantiate(*AnalyticsManager::Instance(second));
    // The copy needs frames to start, find the registered front and be removed, as in the test
    // with a second boot.
    second.RunFrames(2);
    EXPECT_EQ(second.FindAll<AnalyticsManager>().size(), 1u);
}

TEST(FacebookServiceTest, FailedInitialisationIsLoggedAndTheServiceScreensPauseTheGame) {
    World world;
    RegisterPlatformServices(world);
    auto log = std::make_shared<CaptureSink>();
    world.log().AddSink(log);
    // Set before InitSdk is called, so that the very first initialisation fails.
    world.System<AppEventsSdk>().initSucceeds = false;
    auto* service = world.CreateObject("Analytics")->AddComponent<FacebookService>();
    service->InitSdk();
    EXPECT_TRUE(log->Contains("Failed to Initialize the Facebook SDK"));
    // Covering the game stops time and uncovering it starts time again, even though the
    // initialisation before it failed.
    world.System<AppEventsSdk>().CoverGame(true);
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    world.System<AppEventsSdk>().CoverGame(false);
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
}

} // namespace
} // namespace lr::Analytics
