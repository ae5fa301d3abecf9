/*
 * Drives a whole level through the ad manager and a simulated ad service, and checks what the
 * player, the log and the coin store get from it. Each test builds an AdLevel, which opens level 1
 * with a chosen fill, runs frames until the requests are answered, and then plays to a game over
 * or a win. Ads are shown through the screens, the controls or the manager, and their effects are
 * checked against the frame in which the countdown ends. The frame clock, the log and the
 * pressable controls belong to one world, so the order of clearing the log, pressing and running
 * frames matters. The last test checks that a reward raised on another thread is still applied in
 * the main thread's frame.
 */
#include "services/AdMobManager.h"

#include "enemy/EnemyScene.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace lr::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// These are compared with whole logged lines, letter for letter, so their spelling has to stay
// exactly that of the log.
constexpr const char* kNotLoadedRevive = "Revive reward ad are not loaded";
constexpr const char* kNotLoadedCoins = "Coins reward ad are not loaded";
constexpr const char* kNotLoadedInterstitial = "Interestitial ad are not loaded";
constexpr const char* kRewarded = "Reward player for wathcing ad";

// The publisher and unit numbers of an ad unit in the service's form: "ca-app-pub-", 16 digits, "/", 10 digits.
std::optional<std::pair<std::string, std::string>> UnitParts(const std::string& id) {
    // The prefix is 11 characters long, so a full id has 11 + 16 + 1 + 10 = 38, with the slash at
    // index 27 and the unit number starting at index 28.
    const std::string prefix = "ca-app-pub-";
    // An empty text would pass this test too; the length check below is what guarantees 16 and 10
    // characters to look at.
    auto digits = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The length is tested before the slash, so the index 27 is read only in a string that has it.
    if (!id.starts_with(prefix) || id.size() != prefix.size() + 16 + 1 + 10 || id[prefix.size() + 16] != '/')
        return std::nullopt;
    std::string publisher = id.substr(prefix.size(), 16), unit = id.substr(prefix.size() + 17);
    if (!digits(publisher) || !digits(unit))
        return std::nullopt;
    return std::pair{publisher, unit};
}

// Level 1 on the plain road, with the ad service answering as `fill` says, opened and prepared; `designer` may
// change the ad manager's values before its scene starts.
class AdLevel : public LevelFixture {
public:
    // The fill is set after the base has built the world but before the level opens, because the
    // manager asks for its ads as soon as its scene starts.
    explicit AdLevel(AdFill fill = AdFill::Fill, std::function<void(AdMobManager&)> designer = {})
        : LevelFixture(Options(std::move(designer))) {
        sdk().fill = fill;
        OpenLevel(1);
    }

    AdsSdk& sdk() { return world.System<AdsSdk>(); }
    // Looked up at each call, so after a restart it gives the new scene's manager; a reference
    // kept from before the restart still names the old one.
    AdMobManager& ads() { return *world.Singleton<AdMobManager>(); }
    std::vector<std::string> pressable() { return world.System<UISystem>().PressableButtonNames(); }
    // The names are held in one local vector because both ends of the search must come from the
    // same copy; pressable() returns a new one at each call.
    bool Pressable(const char* name) {
        std::vector<std::string> names = pressable();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // The condition is tested before each frame, so nothing runs if it already holds, and once
    // more at the end. A false result means that maxFrames frames went by without it.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            world.Frame();
        return done();
    }
    // Runs until every ad of the scene has had its answer.
    void RunUntilAnswered() {
        // Failed counts as an answer just as loaded does, so this also works for requests that go
        // unfilled. A slow fill may need more frames than a test wants to spend, and such a test
        // runs a fixed number instead.
        EXPECT_TRUE(RunUntil([&] {
            return ads().rewardReviveAd->status() != AdStatus::Loading &&
                   ads().rewardCoinsAd->status() != AdStatus::Loading &&
                   ads().interstitialAd->status() != AdStatus::Loading &&
                   ads().bannerView->status() != AdStatus::Loading;
        }));
    }
    // The press is queued first and the frame run afterwards carries it out, so callers can check
    // its effect straight away.
    void PressControl(const char* name) {
        input->Press(next(), name);
        world.Frame();
    }
    // Runs until the full-screen ad's close control is there; the frame the countdown ended, or -1.
    int64_t WatchToTheEnd() {
        // EXPECT_NE only records the failure and goes on, so the null case has to return by itself
        // before the ad is used.
        FullScreenAd* shown = sdk().shownAd();
        EXPECT_NE(shown, nullptr);
        if (!shown)
            return -1;
        // Read while the ad is known to be showing. The close control is awaited separately, so
        // the frame returned is the countdown's and not the one in which the control appeared.
        const int64_t end = shown->countdownEndFrame();
        EXPECT_TRUE(RunUntil([&] { return Pressable(ButtonNames::AdCloseButton); }, 400));
        return end;
    }
    // Three hits after the game started; the game-over screen follows 1.5 seconds later.
    void DieAndWaitForTheGameOver() {
        // The three hits land without a frame between them and take the rider from three hearts to
        // none; the wait then covers the delay before the screen.
        Start();
        for (int hit = 0; hit < 3; ++hit)
            controller().GetDamage();
        EXPECT_TRUE(RunUntil([&] { return screens().gameOverUI->activeSelf(); }, 200));
    }
    // The last enemy beaten with 20 coins picked up; runs until the win screen is up.
    void Win() {
        Start();
        controller().coinsCollected = 20;
        // Setting the flag takes the place of the fight; the game notices it in the frames that
        // follow. The search includes inactive children, so the enemy is found even when it is not
        // active.
        world.Singleton<EnemySpawner>()->currentEnemy->GetComponentInChildren<Enemy>(true)->isDestroyed = true;
        EXPECT_TRUE(RunUntil([&] { return screens().winUI->activeSelf(); }, 600));
    }
    // The ad manager's lines in the log, in order.
    std::vector<std::string> adLines() {
        // Failure lines end in a message that varies, so they are matched by their beginning
        // below; the lines in this set must be equal as a whole.
        static const std::set<std::string> own = {kNotLoadedRevive,
                                                  kNotLoadedCoins,
                                                  kNotLoadedInterstitial,
                                                  kRewarded,
                                                  "AdMob initialized",
                                                  "HandleAdLoaded event received",
                                                  "HandleAdOpened event received",
                                                  "HandleAdClosed event received",
                                                  "HandleAdLeavingApplication event received"};
        std::vector<std::string> lines;
        for (const std::string& line : log->lines()) {
            if (own.count(line) || line.starts_with("HandleFailedToReceiveAd"))
                lines.push_back(line);
        }
        return lines;
    }

private:
    // Static because it runs while the base class is still being initialised, when no member of
    // the fixture can be used yet.
    static LevelOptions Options(std::function<void(AdMobManager&)> designer) {
        LevelOptions options = PlainRoad({});
        if (designer) {
            // The designer is captured by value because the scene keeps the callback after this
            // function's parameter is gone, and runs it again if the scene is built again.
            options.scene = [designer](World& w) { designer(*w.FindFirst<AdMobManager>()); };
        }
        return options;
    }
};

TEST(AdMobManagerTest, EveryStartOfTheSceneStartsTheServiceAndAsksForItsFourAds) {
    AdLevel game;
    AdMobManager& ads = game.ads();
    EXPECT_EQ(game.sdk().initializeCount(), 1);
    EXPECT_EQ(game.sdk().loadCount(), 4);
    EXPECT_EQ(ads.rewardCoinsAd->adUnitId(), ads.rewardCoinsAdAndroidID);
    EXPECT_EQ(ads.rewardReviveAd->adUnitId(), ads.rewardReviveAdAndroidID);
    EXPECT_EQ(ads.bannerView->adUnitId(), ads.bannerAdAndroidID);
    EXPECT_EQ(ads.interstitialAd->adUnitId(), ads.interstitialAdAndroidID);
    EXPECT_EQ(ads.bannerView->position(), AdPosition::Bottom);
    EXPECT_EQ(ads.bannerView->size().width, AdSize::SmartBanner().width);
    // Opening the level only sends the requests; the answers need further frames, so the ad is
    // still loading here.
    EXPECT_EQ(ads.rewardReviveAd->status(), AdStatus::Loading);

    // Eight units of one publisher, in the service's form, each its own.
    std::set<std::string> publishers, units;
    for (const std::string* id : {&ads.rewardCoinsAdIOSID, &ads.rewardReviveAdIOSID, &ads.bannerAdIOSID,
                                  &ads.interstitialAdIOSID, &ads.rewardCoinsAdAndroidID, &ads.rewardReviveAdAndroidID,
                                  &ads.bannerAdAndroidID, &ads.interstitialAdAndroidID}) {
        std::optional<std::pair<std::string, std::string>> parts = UnitParts(*id);
        ASSERT_TRUE(parts) << *id;
        publishers.insert(parts->first);
        units.insert(parts->second);
    }
    // Sets drop duplicates: one publisher left means that all eight agree, and eight units left
    // means that no two ads share one.
    EXPECT_EQ(publishers.size(), 1u);
    EXPECT_EQ(units.size(), 8u);

    game.RunUntilAnswered();
    // Four ads load but only two lines say so: the banner and the interstitial report their
    // loading, the two rewarded ads do not.
    EXPECT_THAT(game.adLines(),
                ElementsAre("AdMob initialized", "HandleAdLoaded event received", "HandleAdLoaded event received"));
    EXPECT_TRUE(ads.rewardReviveAd->IsLoaded());
    EXPECT_TRUE(ads.rewardCoinsAd->IsLoaded());
    EXPECT_TRUE(ads.interstitialAd->IsLoaded());
    EXPECT_EQ(game.sdk().shownBanner(), ads.bannerView.get());

    // A restart makes, wires and asks for all four again; the old ones go with the old scene.
    const std::shared_ptr<BannerView> oldBanner = ads.bannerView;
    // Holding shared pointers keeps the old ads alive past their scene. Their destroyed state can
    // then be read, and a new ad cannot come to lie at the same address and spoil the comparison.
    const std::shared_ptr<RewardedAd> oldRevive = ads.rewardReviveAd;
    game.controller().RestartLevel();
    game.world.RunFrames(2);
    // The reference taken at the start belongs to the scene that has gone, so the manager is
    // fetched anew.
    AdMobManager& again = game.ads();
    EXPECT_EQ(game.sdk().initializeCount(), 2);
    EXPECT_EQ(game.sdk().loadCount(), 8);
    EXPECT_NE(again.bannerView, oldBanner);
    EXPECT_NE(again.rewardReviveAd, oldRevive);
    EXPECT_TRUE(oldBanner->destroyed() && oldRevive->destroyed());
    EXPECT_EQ(game.sdk().shownBanner(), nullptr) << "the old level's banner does not stay over the new one";
    // The service has been started a second time by now, but its "AdMob initialized" line comes
    // later, with the answers, so clearing here loses none of the three lines expected below.
    game.log->Clear();
    game.RunUntilAnswered();
    EXPECT_THAT(game.adLines(),
                ElementsAre("AdMob initialized", "HandleAdLoaded event received", "HandleAdLoaded event received"));
    EXPECT_EQ(game.sdk().shownBanner(), again.bannerView.get());
}

TEST(AdMobManagerTest, UnfilledRequestsAreReportedForTheBannerAndTheInterstitialOnly) {
    for (AdFill fill : {AdFill::NoFill, AdFill::Fail}) {
        SCOPED_TRACE(AdFillName(fill));
        AdLevel game(fill);
        game.RunUntilAnswered();
        // The banner and the interstitial log the same text, so this one line is expected twice.
        // The rewarded ads fail silently and show it only in their status.
        const std::string line = std::string("HandleFailedToReceiveAd event received with message: ") +
                                 (fill == AdFill::NoFill ? AdsSdk::kNoFillMessage : AdsSdk::kNetworkErrorMessage);
        EXPECT_THAT(game.adLines(), ElementsAre("AdMob initialized", line, line));
        EXPECT_EQ(game.ads().rewardReviveAd->status(), AdStatus::Failed);
        EXPECT_EQ(game.sdk().shownBanner(), nullptr);
        // A long run after the failures gives a repeated request time to show in the load count.
        game.world.RunFrames(600);
        EXPECT_EQ(game.sdk().loadCount(), 4) << "nothing is asked for again";
    }
}

// Either coins unit, exactly, earns the coins; any other unit, the empty one too, earns a revive.
TEST(AdMobManagerTest, TheRewardFollowsTheUnitTheAdWasMadeFor) {
    struct Case {
        const char* what;
        // A function rather than a string, because the ids are fields of the manager and can be
        // read only once the scene has made one.
        std::function<std::string(const AdMobManager&)> unit;
        bool coins;
    };
    const Case cases[] = {
        {"the revive unit", [](const AdMobManager& m) { return m.rewardReviveAdAndroidID; }, false},
        {"the Android coins unit", [](const AdMobManager& m) { return m.rewardCoinsAdAndroidID; }, true},
        {"the iOS coins unit", [](const AdMobManager& m) { return m.rewardCoinsAdIOSID; }, true},
        {"an empty unit", [](const AdMobManager&) { return std::string(); }, false},
        {"the coins unit in capitals",
         [](const AdMobManager& m) {
             std::string upper = m.rewardCoinsAdAndroidID;
             std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
             return upper;
         },
         false},
        {"the coins unit and a space", [](const AdMobManager& m) { return m.rewardCoinsAdAndroidID + " "; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The revive ad is made with the case's unit, since the designer runs before the manager
        // starts. It is always shown as the revive ad, so a different reward can come only from
        // the unit.
        AdLevel game(AdFill::Fill, [&](AdMobManager& m) { m.rewardReviveAdAndroidID = c.unit(m); });
        game.RunUntilAnswered();
        game.Start();
        // One heart and 50 coins keep the two rewards apart: a coins reward gives 100 coins and
        // leaves one heart, a revive leaves 50 coins and gives three hearts. Adding the service's
        // own amount of 7 would give 57.
        game.controller().currentPlayerHealth = 1;
        game.controller().coinsTotalCollected = 50;
        game.sdk().reward = Reward{"coins", 7}; // what the service says is not what the game gives
        game.ads().ShowRewardReviveAd();
        game.WatchToTheEnd();
        EXPECT_EQ(game.log->Count(kRewarded), 1);
        EXPECT_EQ(game.controller().coinsTotalCollected, c.coins ? 100 : 50);
        EXPECT_EQ(game.controller().currentPlayerHealth, c.coins ? 1 : 3);
    }
}

TEST(AdMobManagerTest, APressBeforeItsAdHasLoadedOnlySaysSo) {
    struct Case {
        const char* what;
        AdFill fill;
        int framesFirst; // how long the scene runs before the press
    };
    const Case cases[] = {
        {"pressed at once", AdFill::Fill, 0},
        {"pressed while a slow ad is still on its way", AdFill::Slow, 300},
        {"pressed after the request went unfilled", AdFill::NoFill, 120},
    };
    for (const Case& c : cases) {
        for (bool revive : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (revive ? ", revive" : ", coins"));
            AdLevel game(c.fill);
            game.world.RunFrames(c.framesFirst);
            // The lines so far differ from case to case, for example two failure lines when
            // nothing was filled, so the check is for exactly one line more than before.
            const std::vector<std::string> before = game.adLines();
            const int pops = game.pops();
            const int coins = game.controller().coinsTotalCollected;
            // The screens' handlers are called directly, so neither the game-over nor the win
            // screen has to be up for the press.
            if (revive)
                game.screens().ReviveAd();
            else
                game.screens().CoinsAd();
            game.world.RunFrames(2);
            std::vector<std::string> expected = before;
            expected.push_back(revive ? kNotLoadedRevive : kNotLoadedCoins);
            EXPECT_EQ(game.adLines(), expected);
            EXPECT_EQ(game.pops(), pops + 1) << "the press is felt all the same";
            EXPECT_EQ(game.sdk().shownAd(), nullptr);
            EXPECT_EQ(game.controller().coinsTotalCollected, coins);
            EXPECT_EQ(game.sdk().loadCount(), 4);
        }
    }
}

// The road of a revive: dead, the game-over screen, the revive control, the ad watched to its end, closed.
TEST(AdMobManagerTest, WatchingTheReviveAdToItsEndBringsTheRiderBackWithFullHeartsAndTwoSecondsOfImmunity) {
    AdLevel game;
    game.RunUntilAnswered();
    game.DieAndWaitForTheGameOver();
    ASSERT_EQ(game.controller().currentPlayerHealth, 0);
    ASSERT_TRUE(game.Pressable(ButtonNames::ReviveButton));
    game.log->Clear();

    game.PressControl(ButtonNames::ReviveButton);
    RewardedAd& ad = *game.ads().rewardReviveAd;
    EXPECT_EQ(game.sdk().shownAd(), &ad);
    EXPECT_THAT(game.pressable(), IsEmpty()) << "the ad covers the game-over screen";
    EXPECT_EQ(game.world.clock().timeScale(), 1.0f) << "showing an ad does not pause the game";
    const int64_t end = ad.countdownEndFrame();
    // Stops one frame short of the countdown's end, to show that nothing is given early: no hearts
    // and a rider still switched off.
    game.RunUntil([&] { return game.world.clock().frame() == end - 1; });
    EXPECT_EQ(game.controller().currentPlayerHealth, 0);
    EXPECT_FALSE(game.rider().enabled());

    // This is the frame in which the countdown ends. The reward arrives here, while the ad is
    // still on the screen, and does not wait for it to be closed.
    game.world.Frame();
    EXPECT_EQ(game.log->Count(kRewarded), 1);
    EXPECT_EQ(game.controller().currentPlayerHealth, 3);
    EXPECT_TRUE(game.rider().enabled());
    EXPECT_TRUE(game.rider().tempImmortal);
    EXPECT_EQ(game.rider().follower->followSpeed, game.controller().defaultPlayerSplineSpeed);
    EXPECT_FALSE(game.screens().gameOverUI->activeSelf());
    EXPECT_TRUE(game.screens().ingameUI->activeSelf());

    game.WatchToTheEnd();
    game.PressControl(ButtonNames::AdCloseButton);
    EXPECT_EQ(ad.status(), AdStatus::Closed);
    EXPECT_EQ(game.sdk().shownAd(), nullptr);
    EXPECT_TRUE(game.Pressable(ButtonNames::PauseButton));
    EXPECT_TRUE(game.rider().tempImmortal);
    // These two seconds are counted from the closing, which comes after the reward, so the
    // immunity must have run out by the end of them.
    game.world.Advance(2.0);
    EXPECT_FALSE(game.rider().tempImmortal) << "the immunity lasts two seconds from the reward";

    // Used, it is not asked for again in this scene: another game over finds it not loaded.
    EXPECT_EQ(game.sdk().loadCount(), 4);
    game.ads().ShowRewardReviveAd();
    EXPECT_EQ(game.adLines().back(), kNotLoadedRevive);
}

TEST(AdMobManagerTest, TheWinShowsTheInterstitialAndTheCoinsAdDoublesTheCoinsOncePerWin) {
    AdLevel game;
    game.RunUntilAnswered();
    game.log->Clear();
    game.Win();
    EXPECT_EQ(game.sdk().shownAd(), game.ads().interstitialAd.get()) << "shown over the win screen";
    EXPECT_THAT(game.adLines(), ElementsAre("HandleAdOpened event received"));
    // The 20 coins picked up are not the whole win: the screen shows 140 and the store holds 140,
    // the amount that the coins ad doubles further down.
    EXPECT_EQ(game.screens().coinsCollectedWin->text, "+140");
    EXPECT_EQ(game.world.store().Get(PrefsKeys::coins), 140);
    EXPECT_FALSE(game.Pressable(ButtonNames::CoinsAdButton));

    game.WatchToTheEnd();
    // A value that is neither paused nor full speed, so that a handler setting the scale to 0 or 1
    // would be noticed.
    game.world.clock().SetTimeScale(0.2f);
    game.PressControl(ButtonNames::AdCloseButton);
    // One more frame lets the closing be reported before the log is read.
    game.world.Frame();
    EXPECT_THAT(game.adLines(), ElementsAre("HandleAdOpened event received", "HandleAdClosed event received"));
    EXPECT_EQ(game.world.clock().timeScale(), 0.2f) << "closing the interstitial leaves the time scale";
    game.world.clock().SetTimeScale(1.0f);

    // The service's 25 would make 165; the expected 280 is the win's 140 given once more.
    game.sdk().reward = Reward{"coins", 25};
    game.PressControl(ButtonNames::CoinsAdButton);
    EXPECT_EQ(game.sdk().shownAd(), game.ads().rewardCoinsAd.get());
    game.WatchToTheEnd();
    EXPECT_EQ(game.screens().coinsCollectedWin->text, "+280");
    EXPECT_EQ(game.screens().coinsTotalWin->text, "280");
    EXPECT_EQ(game.world.store().Get(PrefsKeys::coins), 280) << "E stored at the win, E more from the reward";
    // A clean store means that the doubled amount has been flushed and not merely set in memory.
    EXPECT_FALSE(game.world.store().dirty());
    game.PressControl(ButtonNames::AdCloseButton);

    // Once per win: the offer is used up.
    EXPECT_FALSE(game.screens().coinsAdButton->interactable);
    // The matcher wants exactly these names in this order, so it also proves that the coins
    // control is gone and the ad no longer covers the screen.
    EXPECT_THAT(game.pressable(), ElementsAre(ButtonNames::NextLevelButton, ButtonNames::AdBanner));
    EXPECT_EQ(game.log->Count(kRewarded), 1);
}

TEST(AdMobManagerTest, AWinWhoseInterstitialDidNotLoadGoesOnToTheWinScreen) {
    AdLevel game(AdFill::NoFill);
    game.RunUntilAnswered();
    game.log->Clear();
    game.Win();
    EXPECT_THAT(game.adLines(), ElementsAre(kNotLoadedInterstitial));
    EXPECT_EQ(game.sdk().shownAd(), nullptr);
    // No banner stands in this list because its request went unfilled too. The coins control is
    // offered all the same, and pressing it only logs that its ad is not loaded.
    EXPECT_THAT(game.pressable(), ElementsAre(ButtonNames::CoinsAdButton, ButtonNames::NextLevelButton));

    game.PressControl(ButtonNames::CoinsAdButton);
    EXPECT_THAT(game.adLines(), ElementsAre(kNotLoadedInterstitial, kNotLoadedCoins));
    EXPECT_EQ(game.screens().coinsCollectedWin->text, "+140");
    EXPECT_EQ(game.world.store().Get(PrefsKeys::coins), 140);
}

// Back from the banner's page the game runs at full speed again, but a paused game stays paused under its pause
// screen.
TEST(AdMobManagerTest, ClosingTheBannersPageSetsFullSpeedUnlessTheGameIsPaused) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        AdLevel game;
        game.RunUntilAnswered();
        game.Start();
        if (paused)
            game.controller().PauseGame();
        else
            game.world.clock().SetTimeScale(0.2f);
        // The first press on the banner opens its page and the second, on the same control, closes
        // it; the status checks after each tell the two apart.
        game.PressControl(ButtonNames::AdBanner);
        EXPECT_EQ(game.ads().bannerView->status(), AdStatus::Showing);
        game.PressControl(ButtonNames::AdBanner);
        game.world.Frame();
        EXPECT_EQ(game.ads().bannerView->status(), AdStatus::Closed);
        EXPECT_THAT(game.adLines(), Contains("HandleAdClosed event received"));
        EXPECT_EQ(game.log->Count("HandleAdOpened event received"), 1);
        EXPECT_EQ(game.log->Count("HandleAdLeavingApplication event received"), 1);
        // The running game was slowed to 0.2, so 1.0 here shows that the closing set the speed;
        // the paused one has to keep its 0.
        EXPECT_EQ(game.world.clock().timeScale(), paused ? 0.0f : 1.0f);
        EXPECT_EQ(game.screens().pauseUI->activeSelf(), paused);
    }
}

// --- Across threads (also run under ThreadSanitizer) ---------------------------------------------------------------

// The service's thread raises the reward; the revive happens on the main thread, in the frame the reward was due.
TEST(AdMobManagerThreadTest, ARewardRaisedOnTheServicesThreadRevivesTheRiderOnTheMainThreadWhenDue) {
    AdLevel game;
    game.RunUntilAnswered();
    game.DieAndWaitForTheGameOver();
    RewardedAd& ad = *game.ads().rewardReviveAd;
    // Written on the service's thread and read on the main one, hence atomic. It starts as false,
    // so a reward that is never raised fails the check as well.
    std::atomic<bool> raisedOffMain{false};
    const std::thread::id main = std::this_thread::get_id();
    ad.OnUserEarnedReward.Subscribe(
        [&](const Ad&, const Reward&) { raisedOffMain = std::this_thread::get_id() != main; });
    game.screens().ReviveAd();
    const int64_t end = ad.countdownEndFrame();
    // Health is checked after every frame up to the last one before the end, so a reward applied
    // too early by the other thread is caught in the frame where it happens.
    while (game.world.clock().frame() < end - 1) {
        game.world.Frame();
        ASSERT_EQ(game.controller().currentPlayerHealth, 0);
    }
    game.world.Frame();
    EXPECT_TRUE(raisedOffMain);
    EXPECT_EQ(game.controller().currentPlayerHealth, 3);
    // The manager's reward line is the last in the log, so nothing was logged after it in that
    // frame.
    EXPECT_EQ(game.log->lines().back(), kRewarded);
}

} // namespace
} // namespace lr::test
