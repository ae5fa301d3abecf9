#pragma once

#include "platform/sdk/FullScreenAd.h"

namespace lr {

// A full-screen ad that rewards the player for watching it to the end: the reward is earned when the countdown
// ends, before the player may close the ad. The reward it reports is the service's (AdsSdk::reward).
class RewardedAd : public FullScreenAd {
public:
    AdEvent<const Ad&, const Reward&> OnUserEarnedReward;
    AdEvent<const Ad&, const AdFailedToLoadEventArgs&> OnAdFailedToShow;

private:
    friend class AdsSdk;
    RewardedAd(AdsSdk& sdk, std::string adUnitId, Reward reward)
        : FullScreenAd(sdk, std::move(adUnitId)), _reward(std::move(reward)) {}

    void RaiseCountdownOver() const override { OnUserEarnedReward.Raise(*this, _reward); }
    void RefuseShow(const std::string& reason) override;
    void ClearOwnEvents() override {
        OnUserEarnedReward.Clear();
        OnAdFailedToShow.Clear();
    }

    const Reward _reward; // what it reports when earned; fixed when it is made
};

} // namespace lr
