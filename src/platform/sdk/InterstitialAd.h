#pragma once

#include "platform/sdk/FullScreenAd.h"

namespace lr {

// A full-screen ad shown between two parts of the game; it earns nothing.
class InterstitialAd : public FullScreenAd {
public:
    AdEvent<const Ad&, const AdEventArgs&> OnAdLeavingApplication;

private:
    friend class AdsSdk;
    using FullScreenAd::FullScreenAd;

    void ClearOwnEvents() override { OnAdLeavingApplication.Clear(); }
};

} // namespace lr
