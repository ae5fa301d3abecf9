/*
 * Decides when a banner counts as on screen and plays out the taps on it. Closed still counts,
 * because it is the advertiser's page that closed and not the banner.
 */
#include "platform/sdk/BannerView.h"

#include "platform/sdk/AdsSdk.h"

namespace lr {

bool BannerView::onScreen() const {
    const AdStatus now = status();
    return !destroyed() && (now == AdStatus::Shown || now == AdStatus::Showing || now == AdStatus::Closed);
}

void BannerView::Tap() {
    if (!onScreen())
        return;
    // Taps alternate the status: Shown, Showing, Closed, then Showing again.
    if (status() == AdStatus::Showing) {
        SetStatus(AdStatus::Closed);
        Answer(0, {}, [](const Ad& ad) { ad.OnAdClosed.Raise(ad, AdEventArgs{}); });
    } else {
        SetStatus(AdStatus::Showing);
        Answer(0, {}, [](const Ad& ad) {
            ad.OnAdOpening.Raise(ad, AdEventArgs{});
            static_cast<const BannerView&>(ad).OnAdLeavingApplication.Raise(ad, AdEventArgs{});
        });
    }
    sdk().ScreenChanged();
}

} // namespace lr
