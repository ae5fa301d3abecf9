#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdEventArgs.h"
#include "platform/sdk/MainThreadExecutor.h"

#include <functional>
#include <memory>
#include <string>

namespace lr {

class Ad;
class BannerView;
class InterstitialAd;
class RewardedAd;

// The level's ads: each time a level scene starts it starts the ad service and asks for four ads, a rewarded ad
// that revives the rider after a game over, a rewarded ad that doubles a win's coins, the interstitial the win
// shows, and the banner. It shows the full-screen ones when asked and turns an earned reward into a call on the
// level run controller; apart from that it only writes lines to the log. One per level scene.
//
// The service raises its events on its own thread. Each handler below is handed to the service's main-thread
// executor before it runs, so every one of them runs on the main thread, at the frame the event was due: the
// rewards and the banner's close change the game, and the log lines come out the same in a replay.
class AdMobManager : public Behaviour {
public:
    // Ad units, in the service's form: its fixed prefix, the game's publisher number, a slash and the unit
    // number. The iOS units are kept beside the Android ones, which are the ones asked for.
    std::string rewardCoinsAdIOSID = "ca-app-pub-8052716493082615/5603948172";
    std::string rewardReviveAdIOSID = "ca-app-pub-8052716493082615/6481729305";
    std::string bannerAdIOSID = "ca-app-pub-8052716493082615/7390516248";
    std::string interstitialAdIOSID = "ca-app-pub-8052716493082615/8274059163";
    std::string rewardCoinsAdAndroidID = "ca-app-pub-8052716493082615/1048573921";
    std::string rewardReviveAdAndroidID = "ca-app-pub-8052716493082615/2957301846";
    std::string bannerAdAndroidID = "ca-app-pub-8052716493082615/3866120594";
    std::string interstitialAdAndroidID = "ca-app-pub-8052716493082615/4719385027";

    // The scene's ads, made when the scene starts.
    std::shared_ptr<RewardedAd> rewardReviveAd;
    std::shared_ptr<RewardedAd> rewardCoinsAd;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;

    // Each shows its ad if it is loaded, and otherwise writes that it is not. Main thread.
    void ShowRewardReviveAd();
    void ShowRewardCoinsAd();
    void ShowInterstitialAd();

    // The handlers of the service's events.
    void HandleInitCompleteAction(const InitializationStatus& status);
    void HandleRewardedAdLoaded(const Ad& sender, const AdEventArgs& args);
    void HandleUserEarnedRewardRevive(const Ad& sender, const Reward& reward);
    void HandleUserEarnedRewardCoins(const Ad& sender, const Reward& reward);
    void HandleRewardedAdClosed(const Ad& sender, const AdEventArgs& args);
    void HandleOnAdLoaded(const Ad& sender, const AdEventArgs& args);
    void HandleOnAdFailedToLoad(const Ad& sender, const AdFailedToLoadEventArgs& args);
    void HandleOnAdFailedToLoadInter(const Ad& sender, const AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened(const Ad& sender, const AdEventArgs& args);
    void HandleOnAdClosed(const Ad& sender, const AdEventArgs& args);
    void HandleOnAdClosedInter(const Ad& sender, const AdEventArgs& args);
    void HandleOnAdLeavingApplication(const Ad& sender, const AdEventArgs& args);

protected:
    void OnSceneStart() override; // starts the service and asks for the four ads
    void OnDestroy() override;    // lets go of the scene's ads

private:
    // The reward is chosen by the unit: either coins unit earns coins, any other unit a revive.
    std::shared_ptr<RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId);
    // What the service calls on its own thread: it only hands `handler` to the main thread, where it runs if this
    // manager is still there.
    template <class Args>
    std::function<void(const Ad&, const Args&)> Relay(void (AdMobManager::*handler)(const Ad&, const Args&));
    std::function<void(const InitializationStatus&)> Relay(void (AdMobManager::*handler)(const InitializationStatus&));
    // Closing the banner's page brings the player back, except to a paused game.
    bool GamePaused();
    void Write(const std::string& line);

    const MainThreadExecutor* _executor = nullptr; // the service's, once the scene has started
};

} // namespace lr
