/*
 * Connects the ad service's events to the level. At scene start it takes the service's executor,
 * creates the ads, subscribes relayed handlers and only then loads; later the Show methods present
 * what has been loaded. An event travels from the service's callback through Relay into the
 * executor's queue and from there to a handler, which looks up the game's controllers at that
 * moment instead of keeping pointers to them. The executor must be stored before the first Relay,
 * because each relay copies the pointer when it is made.
 */
#include "services/AdMobManager.h"

#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/World.h"
#include "platform/sdk/AdRequest.h"
#include "platform/sdk/AdsSdk.h"

#include <utility>

namespace lr {

namespace {
constexpr int kCoinsMultiplier = 2; // whatever the reward the service reports
} // namespace

void AdMobManager::Write(const std::string& line) {
    world().log().Write(line);
}

// Turns a member function into a callback the service can hold. The template can be defined here
// because it is private and used only in this source file.
template <class Args>
std::function<void(const Ad&, const Args&)> AdMobManager::Relay(void (AdMobManager::*handler)(const Ad&, const Args&)) {
    // Captured on the main thread and only read on the service's: nothing of the manager is touched there.
    return [executor = _executor, self = Ref<AdMobManager>(this), handler](const Ad& sender, const Args& args) {
        // The queued call outlives the service's callback, so it must own what it uses:
        // shared_from_this keeps the ad alive and `args` is copied. If the manager is gone by
        // then, `self.get()` gives null and the event is dropped.
        executor->ExecuteInUpdate([self, handler, sender = sender.shared_from_this(), args] {
            if (AdMobManager* manager = self.get())
                (manager->*handler)(*sender, args);
        });
    };
}

// The overload for the start of the service, which has no sending ad; the type of the handler
// passed in selects it. The status is copied for the same reason as the arguments above.
std::function<void(const InitializationStatus&)>
AdMobManager::Relay(void (AdMobManager::*handler)(const InitializationStatus&)) {
    return [executor = _executor, self = Ref<AdMobManager>(this), handler](const InitializationStatus& status) {
        executor->ExecuteInUpdate([self, handler, status] {
            if (AdMobManager* manager = self.get())
                (manager->*handler)(status);
        });
    };
}

void AdMobManager::OnSceneStart() {
    AdsSdk& sdk = world().System<AdsSdk>();
    // Every Relay below captures this pointer by value, so setting it later would leave the
    // callbacks holding null.
    _executor = &sdk.executor();
    // The ads are asked for at once, without waiting for the service to have started.
    sdk.Initialize(Relay(&AdMobManager::HandleInitCompleteAction));
    rewardCoinsAd = CreateAndLoadRewardedAd(rewardCoinsAdAndroidID);
    rewardReviveAd = CreateAndLoadRewardedAd(rewardReviveAdAndroidID);
    bannerView = sdk.CreateBannerView(bannerAdAndroidID, AdSize::SmartBanner(), AdPosition::Bottom);
    interstitialAd = sdk.CreateInterstitialAd(interstitialAdAndroidID);

    // Subscribed before LoadAd, so that a quick result of the load can't come before its handler
    // is there.
    bannerView->OnAdLoaded.Subscribe(Relay(&AdMobManager::HandleOnAdLoaded));
    bannerView->OnAdFailedToLoad.Subscribe(Relay(&AdMobManager::HandleOnAdFailedToLoad));
    bannerView->OnAdOpening.Subscribe(Relay(&AdMobManager::HandleOnAdOpened));
    bannerView->OnAdClosed.Subscribe(Relay(&AdMobManager::HandleOnAdClosed));
    bannerView->OnAdLeavingApplication.Subscribe(Relay(&AdMobManager::HandleOnAdLeavingApplication));
    bannerView->LoadAd(AdRequest::Builder().Build());

    interstitialAd->OnAdLoaded.Subscribe(Relay(&AdMobManager::HandleOnAdLoaded));
    interstitialAd->OnAdFailedToLoad.Subscribe(Relay(&AdMobManager::HandleOnAdFailedToLoadInter));
    interstitialAd->OnAdOpening.Subscribe(Relay(&AdMobManager::HandleOnAdOpened));
    // The interstitial has its own close handler, which only logs. Using the banner's here would
    // make the end of a full-screen ad set the time scale too.
    interstitialAd->OnAdClosed.Subscribe(Relay(&AdMobManager::HandleOnAdClosedInter));
    interstitialAd->OnAdLeavingApplication.Subscribe(Relay(&AdMobManager::HandleOnAdLeavingApplication));
    interstitialAd->LoadAd(AdRequest::Builder().Build());
}

std::shared_ptr<RewardedAd> AdMobManager::CreateAndLoadRewardedAd(const std::string& adUnitId) {
    std::shared_ptr<RewardedAd> ad = world().System<AdsSdk>().CreateRewardedAd(adUnitId);
    ad->OnAdLoaded.Subscribe(Relay(&AdMobManager::HandleRewardedAdLoaded));
    // The unit id alone decides the reward, so a new coins unit must be added to this test, or
    // watching it would revive the player instead.
    if (adUnitId == rewardCoinsAdIOSID || adUnitId == rewardCoinsAdAndroidID) {
        ad->OnUserEarnedReward.Subscribe(Relay(&AdMobManager::HandleUserEarnedRewardCoins));
    } else {
        ad->OnUserEarnedReward.Subscribe(Relay(&AdMobManager::HandleUserEarnedRewardRevive));
    }
    ad->OnAdClosed.Subscribe(Relay(&AdMobManager::HandleRewardedAdClosed));
    ad->LoadAd(AdRequest::Builder().Build());
    return ad;
}

// The scene's ads go with it: an earlier level's banner does not stay on screen over the next, and nothing an
// old ad raises reaches this manager once it is gone.
void AdMobManager::OnDestroy() {
    // The four pointers have different types, and a braced list in a range-for needs a single one,
    // hence the casts to the base. A cast null stays null, which covers a manager destroyed before
    // its scene started.
    for (Ad* ad : {static_cast<Ad*>(rewardReviveAd.get()), static_cast<Ad*>(rewardCoinsAd.get()),
                   static_cast<Ad*>(bannerView.get()), static_cast<Ad*>(interstitialAd.get())}) {
        if (ad)
            ad->Destroy();
    }
}

// --- Showing -----------------------------------------------------------------------------------------------------

void AdMobManager::ShowRewardReviveAd() {
    // The pointer is tested first because it is empty until the scene has started; the same holds
    // for the other two Show methods.
    if (rewardReviveAd && rewardReviveAd->IsLoaded())
        rewardReviveAd->Show();
    else
        Write("Revive reward ad are not loaded");
}

void AdMobManager::ShowRewardCoinsAd() {
    if (rewardCoinsAd && rewardCoinsAd->IsLoaded())
        rewardCoinsAd->Show();
    else
        Write("Coins reward ad are not loaded");
}

void AdMobManager::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded())
        interstitialAd->Show();
    else
        Write("Interestitial ad are not loaded");
}

// --- Handlers, on the main thread ----------------------------------------------------------------------------------

void AdMobManager::HandleInitCompleteAction(const InitializationStatus&) {
    Write("AdMob initialized");
}

void AdMobManager::HandleRewardedAdLoaded(const Ad&, const AdEventArgs&) {}

// The reward's own type and amount are ignored: earning it means one revive. Without a
// GameController in the scene only the log line remains.
void AdMobManager::HandleUserEarnedRewardRevive(const Ad&, const Reward&) {
    Write("Reward player for wathcing ad");
    if (GameController* game = world().Singleton<GameController>())
        game->RevivePlayer();
}

// The coins are multiplied before the screen is told, so whatever the screen reads then is already
// the new amount. The two lookups are independent, and either object may be absent.
void AdMobManager::HandleUserEarnedRewardCoins(const Ad&, const Reward&) {
    Write("Reward player for wathcing ad");
    if (GameController* game = world().Singleton<GameController>())
        game->MultiplyEarnedCoins(kCoinsMultiplier);
    if (UIManager* screens = world().Singleton<UIManager>())
        screens->CoinsRewardTaken();
}

// Closing the ad grants nothing. The reward depends on the earned event alone, so a player who
// leaves early gets none.
void AdMobManager::HandleRewardedAdClosed(const Ad&, const AdEventArgs&) {}

void AdMobManager::HandleOnAdLoaded(const Ad&, const AdEventArgs&) {
    Write("HandleAdLoaded event received");
}

void AdMobManager::HandleOnAdFailedToLoad(const Ad&, const AdFailedToLoadEventArgs& args) {
    Write("HandleFailedToReceiveAd event received with message: " + args.message);
}

// Forwards to the banner's handler, so both ads write the same line and the log doesn't tell which
// of them failed.
void AdMobManager::HandleOnAdFailedToLoadInter(const Ad& sender, const AdFailedToLoadEventArgs& args) {
    HandleOnAdFailedToLoad(sender, args);
}

void AdMobManager::HandleOnAdOpened(const Ad&, const AdEventArgs&) {
    Write("HandleAdOpened event received");
}

void AdMobManager::HandleOnAdClosed(const Ad&, const AdEventArgs&) {
    Write("HandleAdClosed event received");
    // Back from the banner's page, the game runs at full speed again; but a player who paused stays paused.
    if (!GamePaused())
        world().clock().SetTimeScale(1.0f);
}

void AdMobManager::HandleOnAdClosedInter(const Ad&, const AdEventArgs&) {
    Write("HandleAdClosed event received");
}

void AdMobManager::HandleOnAdLeavingApplication(const Ad&, const AdEventArgs&) {
    Write("HandleAdLeavingApplication event received");
}

// Pause is read from the screen, not from the time scale. The pause panel counts only while its
// parents are active too, and with no UIManager or no panel the game counts as running, so closing
// the banner sets full speed.
bool AdMobManager::GamePaused() {
    UIManager* screens = world().Singleton<UIManager>();
    return screens && screens->pauseUI && screens->pauseUI->activeInHierarchy();
}

} // namespace lr
