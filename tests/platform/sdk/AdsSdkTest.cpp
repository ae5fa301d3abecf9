/*
 * Drives the ad service through a world that the tests step frame by frame, checking what each ad
 * kind reports and at which frame the game hears of it. Event handlers run on the service's own
 * thread; they turn an event into text and queue it through the executor, and the queued work runs
 * on the main thread as frames go by. Expected texts therefore begin with the frame at which that
 * work ran. Ads are asked for and shown between frames, so due frames are counted from the next
 * one. The last tests look at the threads themselves: where handlers run, and what letting go of
 * an ad does to one still running.
 */
#include "platform/sdk/AdsSdk.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "platform/sdk/AdRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The overload is picked by the event's argument type. A plain event adds nothing, so its text
// ends with the name given to Hear.
std::string Describe(const AdEventArgs&) {
    return "";
}
std::string Describe(const AdFailedToLoadEventArgs& args) {
    return ": " + args.message;
}
// The cast drops a fraction of the amount: Reward{"gems", 3} gives " gems 3", which Hear turns
// into "ad reward gems 3".
std::string Describe(const Reward& reward) {
    return " " + reward.type + " " + std::to_string(static_cast<int>(reward.amount));
}

// A world with the UI and the ad service, and a listener for the ads' events: each handler notes the thread it was
// called on, and hands "<frame> <name>" to the main thread through the service's executor.
struct AdWorld {
    AdWorld() {
        world.Register<UISystem>();
        sdk = &world.Register<AdsSdk>();
        world.SetInputSource(input);
        world.log().AddSink(log);
    }

    // The handler keeps a pointer to this AdWorld and its own copy of `name`, so the caller's
    // string may go while the AdWorld has to outlive the subscription.
    template <class Args> void Hear(AdEvent<const Ad&, const Args&>& event, std::string name) {
        event.Subscribe([this, name](const Ad&, const Args& args) {
            {
                // The list is written on the service's thread and read by
                // AllRaisedOffTheMainThread on the main one, so both take this lock.
                std::lock_guard lock(threadsMutex);
                raisedOn.push_back(std::this_thread::get_id());
            }
            // The text is built here, while `args` is still valid, and moves into the queued work
            // by value. The frame is read later, when that work runs, so the number says when the
            // game heard the event and not when the service raised it. `heard` needs no lock
            // because it is touched in the queued work and by the test, both on the main thread.
            sdk->executor().ExecuteInUpdate([this, line = name + Describe(args)] {
                heard.push_back(std::to_string(world.clock().frame()) + " " + line);
            });
        });
    }
    // Being an exact non-template match, this overload wins over the template below for rewarded
    // ads, which have reward and failed-to-show events to listen to.
    void HearAll(RewardedAd& ad, const std::string& name) {
        Hear(ad.OnAdLoaded, name + " loaded");
        Hear(ad.OnAdFailedToLoad, name + " failed");
        Hear(ad.OnAdOpening, name + " opening");
        Hear(ad.OnUserEarnedReward, name + " reward");
        Hear(ad.OnAdFailedToShow, name + " failed to show");
        Hear(ad.OnAdClosed, name + " closed");
    }
    // Serves interstitials and banners, whose handlers include the one for leaving the
    // application. Neither a reward nor a failure to show is listened for here, so tests of these
    // kinds can't expect such lines.
    template <class Kind> void HearAll(Kind& ad, const std::string& name) {
        Hear(ad.OnAdLoaded, name + " loaded");
        Hear(ad.OnAdFailedToLoad, name + " failed");
        Hear(ad.OnAdOpening, name + " opening");
        Hear(ad.OnAdLeavingApplication, name + " leaving");
        Hear(ad.OnAdClosed, name + " closed");
    }

    int64_t frame() const { return world.clock().frame(); }
    // Does nothing when `last` has been reached already; otherwise it stops with frame() equal to
    // `last`, with that frame's work done.
    void RunThrough(int64_t last) {
        while (frame() < last)
            world.Frame();
    }
    // Loads `ad` between frames and runs until its answer has come; returns the frame it came at.
    int64_t Load(Ad& ad) {
        ad.LoadAd(AdRequest::Builder().Build());
        // A request made after frame f is counted from frame f + 1, so its answer is heard at f +
        // 1 + kLoadFrames. The ad's status isn't checked, and the sum holds for fills that take
        // kLoadFrames, not for AdFill::Slow.
        const int64_t due = frame() + 1 + AdsSdk::kLoadFrames;
        RunThrough(due);
        return due;
    }
    // A missing object or one without a Text gives "(not shown)", which keeps it apart from a
    // label that is there with an empty text. The interstitial's label after the countdown relies
    // on that difference.
    std::string Shown(const char* label) {
        GameObject* object = world.FindObject(label);
        Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "(not shown)";
    }
    std::vector<std::string> pressable() const { return world.System<UISystem>().PressableButtonNames(); }
    // Has to be called on the main thread, since it compares with the caller's own id. An empty
    // list gives false, so a test where no event was raised can't pass by accident.
    bool AllRaisedOffTheMainThread() {
        std::lock_guard lock(threadsMutex);
        for (std::thread::id id : raisedOn) {
            if (id == std::this_thread::get_id())
                return false;
        }
        return !raisedOn.empty();
    }

    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::vector<std::string> heard; // main thread only
    std::mutex threadsMutex;
    std::vector<std::thread::id> raisedOn;
    AdsSdk* sdk = nullptr;
    World world{3}; // last, so that it goes (with the service's thread) before what the handlers reach
};

// Asks for one ad of each kind in the same gap between frames, once per fill, and checks the frame
// before the answer is due as well as the due frame itself.
TEST(AdsSdkTest, EachRequestIsAnsweredAsTheFillSaysAtAFrameFixedWhenItWasMade) {
    // `frames` is the wait counted from the frame after the request; `message` matters just for
    // the fills that fail.
    struct Case {
        AdFill fill;
        int frames;
        bool filled;
        std::string message;
    };
    const Case cases[] = {
        {AdFill::Fill, AdsSdk::kLoadFrames, true, ""},
        {AdFill::NoFill, AdsSdk::kLoadFrames, false, AdsSdk::kNoFillMessage},
        {AdFill::Fail, AdsSdk::kLoadFrames, false, AdsSdk::kNetworkErrorMessage},
        {AdFill::Slow, AdsSdk::kSlowLoadFrames, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AdFillName(c.fill));
        // A new world for each case starts with no heard lines and a load count of zero, so the
        // exact lists and the count of 3 below hold per case.
        AdWorld w;
        // Set before the requests are made, as the fill decides how they are answered.
        w.sdk->fill = c.fill;
        auto rewarded = w.sdk->CreateRewardedAd("unit-rewarded");
        auto interstitial = w.sdk->CreateInterstitialAd("unit-interstitial");
        auto banner = w.sdk->CreateBannerView("unit-banner", AdSize::SmartBanner(), AdPosition::Bottom);
        w.HearAll(*rewarded, "rewarded");
        w.HearAll(*interstitial, "interstitial");
        w.HearAll(*banner, "banner");
        EXPECT_EQ(rewarded->status(), AdStatus::None);
        w.world.Frame();

        // Asked between frames: the answers are due that many frames after the next frame's posted work.
        for (Ad* ad :
             {static_cast<Ad*>(rewarded.get()), static_cast<Ad*>(interstitial.get()), static_cast<Ad*>(banner.get())})
            ad->LoadAd(AdRequest::Builder().Build());
        const int64_t due = w.frame() + 1 + c.frames;
        // Stops one frame short: the ads must still be loading here, so that the single frame run
        // next is shown to be the one that brings the answers.
        w.RunThrough(due - 1);
        EXPECT_EQ(rewarded->status(), AdStatus::Loading);
        EXPECT_EQ(banner->status(), AdStatus::Loading);
        EXPECT_FALSE(interstitial->IsLoaded());
        EXPECT_THAT(w.heard, IsEmpty()) << "the service's thread answered long ago; the game hears it when due";

        w.world.Frame();
        const std::string at = std::to_string(due) + " ";
        if (c.filled) {
            EXPECT_TRUE(rewarded->IsLoaded());
            EXPECT_TRUE(interstitial->IsLoaded());
            EXPECT_EQ(banner->status(), AdStatus::Shown) << "a loaded banner is on screen";
            // ElementsAre also checks order: answers due at the same frame are heard in the order
            // the ads were asked for.
            EXPECT_THAT(w.heard, ElementsAre(at + "rewarded loaded", at + "interstitial loaded", at + "banner loaded"));
            EXPECT_THAT(w.pressable(), ElementsAre(ButtonNames::AdBanner));
        } else {
            for (Ad* ad : {static_cast<Ad*>(rewarded.get()), static_cast<Ad*>(interstitial.get()),
                           static_cast<Ad*>(banner.get())})
                EXPECT_EQ(ad->status(), AdStatus::Failed);
            // Repeats the ": " that Describe puts before the message, giving "<due> rewarded
            // failed: <message>".
            const std::string failed = " failed: " + c.message;
            EXPECT_THAT(w.heard,
                        ElementsAre(at + "rewarded" + failed, at + "interstitial" + failed, at + "banner" + failed));
            EXPECT_THAT(w.pressable(), IsEmpty());
        }
        EXPECT_TRUE(w.AllRaisedOffTheMainThread());
        // Requests are counted whether or not they were filled, so the count is 3 in the failing
        // cases too.
        EXPECT_EQ(w.sdk->loadCount(), 3);
        EXPECT_THAT(w.log->lines(), IsEmpty());
    }
}

// Shown, a full-screen ad covers the game for five seconds of frames; the game runs on underneath but its controls
// take no clicks. A rewarded ad earns its reward as the countdown ends; then the close control appears.
TEST(AdsSdkTest, AFullScreenAdCoversTheGameForItsCountdownThenOffersTheCloseControl) {
    // The expected label texts at the first covered frame, at the last frame before the countdown
    // ends, and once it is over.
    struct Case {
        bool rewarded;
        const char* firstCount;
        const char* lastCount;
        const char* over;
    };
    for (const Case& c :
         {Case{true, "Reward in 5", "Reward in 1", "Reward earned"}, Case{false, "Close in 5", "Close in 1", ""}}) {
        SCOPED_TRACE(c.rewarded ? "rewarded" : "interstitial");
        AdWorld w;
        w.sdk->reward = Reward{"gems", 3};
        // The two kinds share the rest of the test through their base type. HearAll is called on
        // the concrete type first, because the choice of events depends on it.
        std::shared_ptr<FullScreenAd> ad;
        if (c.rewarded) {
            auto rewarded = w.sdk->CreateRewardedAd("unit");
            w.HearAll(*rewarded, "ad");
            ad = rewarded;
        } else {
            auto interstitial = w.sdk->CreateInterstitialAd("unit");
            w.HearAll(*interstitial, "ad");
            ad = interstitial;
        }
        // A game canvas with its own pause button gives the ad something to cover: the button must
        // stop being pressable while the ad is up and return once it closes.
        GameObject* game = w.world.CreateObject("Game");
        game->AddComponent<Canvas>();
        GameObject* pause = w.world.CreateObject("Pause", &game->transform());
        pause->AddComponent<UIRect>(glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(200.0f));
        pause->AddComponent<Button>(ButtonNames::PauseButton);
        // At half speed, a countdown that followed game time would last twice as many frames, so
        // the frame checks below would catch it.
        w.world.clock().SetTimeScale(0.5f);
        w.Load(*ad);
        // Drops the "loaded" line, so the lists below start with the opening.
        w.heard.clear();

        ad->Show();
        // Show changes the status and claims the screen at once, but its opening event is heard in
        // the next frame, which is also where the countdown starts.
        const int64_t shown = w.frame() + 1;
        EXPECT_EQ(ad->status(), AdStatus::Showing);
        EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
        EXPECT_EQ(w.sdk->shownAd(), ad.get());
        EXPECT_EQ(ad->countdownEndFrame(), shown + FullScreenAd::kCountdownFrames);
        // Taken before the first covered frame, so the difference at the end includes that frame.
        const double gameTime = w.world.clock().time();
        w.world.Frame();
        EXPECT_THAT(w.heard, ElementsAre(std::to_string(shown) + " ad opening"));
        EXPECT_EQ(w.Shown("AdCountdown"), c.firstCount);
        EXPECT_THAT(w.pressable(), IsEmpty()) << "no close control yet, and the game's are covered";

        // Both presses fall inside the countdown. One aims at a close control that isn't there
        // yet, the other at a covered game button; each is refused with a log line, which makes
        // the count of 2 below.
        w.input->Press(shown + 100, ButtonNames::AdCloseButton);
        w.input->Press(shown + 101, ButtonNames::PauseButton);
        w.RunThrough(ad->countdownEndFrame() - 1);
        EXPECT_EQ(w.Shown("AdCountdown"), c.lastCount);
        EXPECT_EQ(w.log->Count("no such control is shown"), 2);
        EXPECT_EQ(w.sdk->shownAd(), ad.get()) << "it cannot be closed before the countdown ends";
        // Still just the opening: the refused presses raised no event.
        EXPECT_EQ(w.heard.size(), 1u);

        w.world.Frame();
        // The reward is heard at the very frame the countdown ends, while an interstitial reports
        // nothing there.
        const std::string end = std::to_string(ad->countdownEndFrame());
        if (c.rewarded) {
            EXPECT_THAT(w.heard, ElementsAre(std::to_string(shown) + " ad opening", end + " ad reward gems 3"));
        } else {
            EXPECT_EQ(w.heard.size(), 1u);
        }
        // The close control and the final label are looked for one frame after the countdown's
        // end.
        w.world.Frame();
        EXPECT_TRUE(ad->countdownOver());
        // For the interstitial the label must still exist with an empty text, as a missing one
        // would read "(not shown)".
        EXPECT_EQ(w.Shown("AdCountdown"), c.over);
        EXPECT_THAT(w.pressable(), ElementsAre(ButtonNames::AdCloseButton));

        const int64_t close = w.frame() + 1;
        w.input->Press(close, ButtonNames::AdCloseButton);
        w.world.Frame();
        EXPECT_EQ(w.heard.back(), std::to_string(close) + " ad closed");
        EXPECT_EQ(ad->status(), AdStatus::Closed);
        EXPECT_EQ(w.sdk->shownAd(), nullptr);
        EXPECT_THAT(w.pressable(), ElementsAre(ButtonNames::PauseButton)) << "the game's controls are back";
        // The game went on underneath at its own time scale.
        EXPECT_EQ(w.world.clock().timeScale(), 0.5f);
        // Frames `shown` to `close` are counted with both ends, hence the + 1. The close comes two
        // frames after the countdown's end, so that makes kCountdownFrames + 3 frames, each adding
        // half of kFrameSeconds.
        EXPECT_NEAR(w.world.clock().time() - gameTime, (close - shown + 1) * GameClock::kFrameSeconds * 0.5, 1e-9);

        // Used up: showing it again shows nothing.
        ad->Show();
        w.world.Frame();
        EXPECT_EQ(w.sdk->shownAd(), nullptr);
        // HearAll listens for a failed show on rewarded ads alone; for the interstitial the empty
        // shownAd() is the check.
        if (c.rewarded) {
            EXPECT_EQ(w.heard.back(),
                      std::to_string(close + 1) + " ad failed to show: The ad is not ready to be shown.");
        }
        EXPECT_EQ(w.sdk->loadCount(), 1) << "nothing is asked for again";
    }
}

// Two ads are ready and both are shown in the same gap between frames: the first takes the screen
// and the second is refused without being used up.
TEST(AdsSdkTest, OneFullScreenAdAtATime) {
    AdWorld w;
    auto first = w.sdk->CreateRewardedAd("first");
    auto second = w.sdk->CreateRewardedAd("second");
    w.HearAll(*second, "second");
    first->LoadAd(AdRequest::Builder().Build());
    // Both ads were asked for before the same frame, so waiting for the second one's answer also
    // makes the first ready.
    w.Load(*second);
    first->Show();
    second->Show();
    w.world.Frame();
    EXPECT_EQ(w.sdk->shownAd(), first.get());
    EXPECT_TRUE(second->IsLoaded()) << "refused, it stays ready for later";
    EXPECT_EQ(w.heard.back(), std::to_string(w.frame()) + " second failed to show: Another ad covers the screen.");
}

TEST(AdsSdkTest, ABannerSitsAtTheBottomAndATapOpensItsPageAndTheNextClosesIt) {
    AdWorld w;
    auto banner = w.sdk->CreateBannerView("unit", AdSize::SmartBanner(), AdPosition::Bottom);
    w.HearAll(*banner, "banner");
    w.Load(*banner);
    ASSERT_EQ(w.sdk->shownBanner(), banner.get());
    // Loading already put the banner on screen; clearing leaves the events of the taps alone to
    // compare.
    w.heard.clear();

    const UISystem& ui = w.world.System<UISystem>();
    ASSERT_TRUE(ui.Locate(ButtonNames::AdBanner));
    ScreenRect rect = w.world.FindObject(ButtonNames::AdBanner)->GetComponent<UIRect>()->screenRect();
    // Screen y grows downwards here: the banner spans the full width of 540 and ends at the bottom
    // edge, y = 960, starting its own height above it.
    EXPECT_EQ(rect.min, glm::vec2(0.0f, 960.0f - AdSize::SmartBanner().height));
    EXPECT_EQ(rect.max, glm::vec2(540.0f, 960.0f));

    const int64_t open = w.frame() + 1;
    // Half of the 540 width and 30 above the bottom edge. The tap is completed by the release one
    // frame later, so the page opens at open + 1 and not at `open`.
    w.input->Down(open, 270, 930); // a player's tap on it
    w.input->Up(open + 1);
    w.world.RunFrames(2);
    EXPECT_EQ(banner->status(), AdStatus::Showing);
    EXPECT_THAT(w.heard, ElementsAre(std::to_string(open + 1) + " banner opening",
                                     std::to_string(open + 1) + " banner leaving"));
    const int64_t close = w.frame() + 1;
    // Press names the control and completes the click within a single frame, so this time the
    // event is heard at `close` itself.
    w.input->Press(close, ButtonNames::AdBanner);
    w.world.Frame();
    EXPECT_EQ(banner->status(), AdStatus::Closed);
    EXPECT_EQ(w.heard.back(), std::to_string(close) + " banner closed");
    EXPECT_EQ(w.sdk->shownBanner(), banner.get()) << "the banner stays once its page is closed";

    // Let go of, it leaves the screen.
    banner->Destroy();
    // No frame is run after Destroy: the banner must be gone by the time the call returns, and a
    // tap then finds nothing to open.
    EXPECT_EQ(w.sdk->shownBanner(), nullptr);
    EXPECT_FALSE(ui.Locate(ButtonNames::AdBanner));
    EXPECT_FALSE(w.sdk->TapBanner());
}

// --- Across threads (also run under ThreadSanitizer) ---------------------------------------------------------------

TEST(AdsSdkThreadTest, TheServicesThreadRaisesTheEventsAndTheMainThreadAppliesTheirWorkWhenDue) {
    AdWorld w;
    auto ad = w.sdk->CreateRewardedAd("unit");
    w.HearAll(*ad, "ad");
    // A plain bool will do, as it is set in queued work and read by the test, both on the main
    // thread. The flag below is set on the service's thread and has to be atomic.
    bool initialised = false;
    std::atomic<bool> initialisedOffMain{false};
    const std::thread::id main = std::this_thread::get_id();
    w.sdk->Initialize([&](const InitializationStatus& status) {
        initialisedOffMain = std::this_thread::get_id() != main && status.ready;
        w.sdk->executor().ExecuteInUpdate([&] { initialised = true; });
    });
    // The frames run here also bring the initialisation's queued work to the main thread, so both
    // flags can be checked straight after.
    const int64_t loaded = w.Load(*ad);
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(initialisedOffMain);
    EXPECT_TRUE(w.sdk->threadStarted());
    ad->Show();
    // One frame past the countdown's end, where the reward has been heard and the ad may be
    // closed.
    w.RunThrough(ad->countdownEndFrame() + 1);
    w.sdk->CloseShownAd();
    w.world.Frame();
    // Loaded, opening, reward and closed.
    EXPECT_EQ(w.heard.size(), 4u);
    EXPECT_EQ(w.heard.front(), std::to_string(loaded) + " ad loaded");
    EXPECT_TRUE(w.AllRaisedOffTheMainThread());
    // Nothing that the handlers queued is left waiting once the last event has been heard.
    EXPECT_EQ(w.world.postQueue().pendingCount(), 0);
}

TEST(AdsSdkThreadTest, LettingGoOfAnAdWaitsForAHandlerThatIsRunningAndStopsItsEvents) {
    AdWorld w;
    auto ad = w.sdk->CreateInterstitialAd("unit");
    // These are set on the service's thread while the main thread reads them, hence the atomics.
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    std::atomic<int> calls{0};
    ad->OnAdLoaded.Subscribe([&](const Ad&, const AdEventArgs&) {
        ++calls;
        // Set before the sleep, so the main thread goes on to Destroy while the handler is still
        // inside it. `finished` comes last and tells whether Destroy waited.
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    // Raises the same count, so a closed event caused by Destroy would show up as a second call.
    ad->OnAdClosed.Subscribe([&](const Ad&, const AdEventArgs&) { ++calls; });
    ad->LoadAd(AdRequest::Builder().Build());
    // No frame is run in this loop: the service's thread calls the handler without waiting for the
    // frame at which the game would hear the answer.
    while (!entered)
        std::this_thread::yield();
    ad->Destroy();
    EXPECT_TRUE(finished) << "Destroy returned while a handler still ran";
    // Runs past the frame at which the load would have been due, giving a late event the chance to
    // show itself.
    w.RunThrough(AdsSdk::kLoadFrames + 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ad->OnAdClosed.handlerCount(), 0);
}

} // namespace
} // namespace lr
