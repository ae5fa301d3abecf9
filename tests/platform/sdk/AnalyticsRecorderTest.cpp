/*
 * Sends events through the attribution and app-events services and checks that the recorder passes
 * them to the log and to a file with one JSON object per line. Directly recorded events then show
 * that memory is bounded while the file is not. The last test leaves the recorder out and looks at
 * the app-events service's start-up and cover callbacks. The file tests remove their file before
 * and after, since leftover lines would upset what they read back.
 */
#include "platform/sdk/AnalyticsRecorder.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/sdk/AppEventsSdk.h"
#include "platform/sdk/AttributionSdk.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace lr {
namespace {

TEST(AnalyticsRecorderTest, EventsReachTheLogAndTheJsonLinesFileWithoutTheDevKey) {
    World world;
    world.Register<AnalyticsRecorder>();
    world.Register<AttributionSdk>();
    world.Register<AppEventsSdk>();
    auto capture = std::make_shared<CaptureSink>();
    world.log().AddSink(capture);
    std::filesystem::path file = std::filesystem::temp_directory_path() / "lanerider-analytics-test.jsonl";
    std::filesystem::remove(file);
    // Set before the first event, as the test expects the file to hold both of them.
    world.System<AnalyticsRecorder>().SetFile(file);

    auto& attribution = world.System<AttributionSdk>();
    attribution.Init("secret-dev-key", nullptr);
    attribution.Start();
    attribution.SendEvent("af_level_3_start", {});
    world.System<AppEventsSdk>().LogAppEvent("fb_level_3_start", 0.0f, {});

    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // Lines come in sending order: the attribution event first, the app event second.
    EXPECT_EQ(nlohmann::json::parse(first)["event"], "af_level_3_start");
    nlohmann::json facebook = nlohmann::json::parse(second);
    EXPECT_EQ(facebook["service"], "facebook");
    EXPECT_EQ(facebook["values"], nlohmann::json::object()); // the game's events carry no parameters
    EXPECT_EQ(facebook["valueToSum"], 0.0);
    EXPECT_TRUE(capture->Contains("af_level_3_start"));
    // Searches the captured log lines for the key that was handed to Init above.
    for (const std::string& line : capture->lines())
        EXPECT_EQ(line.find("secret-dev-key"), std::string::npos);
    std::filesystem::remove(file);
}

TEST(AnalyticsRecorderTest, MemoryHoldsOnlyTheLatestEventsWhileTheFileGetsEveryOne) {
    World world;
    world.Register<AnalyticsRecorder>();
    std::filesystem::path file = std::filesystem::temp_directory_path() / "lanerider-analytics-bound-test.jsonl";
    std::filesystem::remove(file);
    auto& recorder = world.System<AnalyticsRecorder>();
    recorder.SetFile(file);
    // Five more than memory keeps: events 0 to 4 are dropped, so the oldest one left is
    // fb_event_5.
    const size_t total = AnalyticsRecorder::kKeptEvents + 5;
    for (size_t i = 0; i < total; ++i)
        recorder.Record({"facebook", "fb_event_" + std::to_string(i), {}, std::nullopt});
    EXPECT_EQ(recorder.events().size(), AnalyticsRecorder::kKeptEvents);
    EXPECT_EQ(recorder.events().front().name, "fb_event_5");
    EXPECT_EQ(recorder.events().back().name, "fb_event_" + std::to_string(total - 1));
    EXPECT_EQ(recorder.recordedCount(), total);

    std::ifstream in(file);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    EXPECT_EQ(lines, total);
    std::filesystem::remove(file);
}

TEST(AnalyticsRecorderTest, AppEventsInitialisationCanFailAndTheCoverCallbackReportsShown) {
    World world;
    auto& sdk = world.Register<AppEventsSdk>();
    // The completion callback must run even when initialisation fails; IsInitialized is what tells
    // the outcome.
    sdk.initSucceeds = false;
    bool completed = false;
    std::vector<bool> shown;
    auto* service = world.CreateObject("Analytics")->AddComponent<Behaviour>();
    // The callback gets whether the game is shown, the opposite of CoverGame's argument: covering
    // reports false, uncovering true.
    sdk.onHideShow.Connect(*service, [&](Behaviour&, bool isGameShown) { shown.push_back(isGameShown); });
    sdk.Init([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.CoverGame(true);
    sdk.CoverGame(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace lr
