/*
 * Takes a full-screen ad from Show, which refuses or opens it and queues the countdown's end, to
 * Close, which reports it closed.
 */
#include "platform/sdk/FullScreenAd.h"

#include "platform/sdk/AdsSdk.h"

#include <memory>

namespace lr {

void FullScreenAd::Show() {
    if (!IsLoaded()) {
        RefuseShow("The ad is not ready to be shown.");
        return;
    }
    if (sdk().shownAd()) {
        RefuseShow("Another ad covers the screen.");
        return;
    }
    // Leaving Loaded makes IsLoaded() false, so a second Show of this ad is refused.
    SetStatus(AdStatus::Showing);
    Answer(0, {}, [](const Ad& ad) { ad.OnAdOpening.Raise(ad, AdEventArgs{}); });
    // The first callback gets a mutable ad and updates its state; the second gets a const ad and
    // only raises the event.
    _countdownEndFrame = Answer(
        kCountdownFrames,
        [](Ad& ad) {
            auto& shown = static_cast<FullScreenAd&>(ad);
            shown._countdownOver = true;
            shown.sdk().ScreenChanged();
        },
        [](const Ad& ad) { static_cast<const FullScreenAd&>(ad).RaiseCountdownOver(); });
    sdk().Cover(std::static_pointer_cast<FullScreenAd>(shared_from_this()));
}

void FullScreenAd::Close() {
    SetStatus(AdStatus::Closed);
    Answer(0, {}, [](const Ad& ad) { ad.OnAdClosed.Raise(ad, AdEventArgs{}); });
}

} // namespace lr
