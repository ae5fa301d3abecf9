#pragma once

#include "platform/sdk/AdEvent.h"
#include "platform/sdk/AdEventArgs.h"
#include "platform/sdk/AdStatus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lr {

class AdRequest;
class AdsSdk;

// One ad of the simulated ad service, for one ad unit: made by AdsSdk, owned by the game (shared), loaded with a
// request, and answered later through its events. Its events are raised on the service's thread (see AdEvent);
// its status changes on the main thread, at the frame the answer was due.
//
// Every operation is for the main thread, except adUnitId, which any thread may read.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    const std::string& adUnitId() const { return _adUnitId; }
    AdStatus status() const { return _status; }
    bool destroyed() const { return _destroyed; }

    // Asks the service for an ad; the answer comes as loaded or failed-to-load once the service's delay is over.
    // A request while one is on its way, or once the ad was shown, is ignored.
    void LoadAd(const AdRequest& request);
    // The game lets go of the ad: it leaves the screen and none of its events is raised again. A handler running
    // on the service's thread is waited for, so the handlers' owners may go once this returns.
    void Destroy();

    AdEvent<const Ad&, const AdEventArgs&> OnAdLoaded;
    AdEvent<const Ad&, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    AdEvent<const Ad&, const AdEventArgs&> OnAdOpening;
    AdEvent<const Ad&, const AdEventArgs&> OnAdClosed;

protected:
    Ad(AdsSdk& sdk, std::string adUnitId) : _sdk(sdk), _adUnitId(std::move(adUnitId)) {}

    AdsSdk& sdk() const { return _sdk; }
    void SetStatus(AdStatus status) { _status = status; }
    // What a filled request leaves the ad as: ready to be shown, or (a banner) on screen.
    virtual AdStatus StatusOnceFilled() const { return AdStatus::Loaded; }
    // Ends the subscriptions of the kind's own events.
    virtual void ClearOwnEvents() {}
    // Raises `raise` on the service's thread for the frame `framesAhead` frames from now; `apply` runs first, on
    // the main thread at that frame, even once the game has let go of the ad. Either may be empty. Returns the
    // frame.
    int64_t Answer(int framesAhead, std::function<void(Ad&)> apply, std::function<void(const Ad&)> raise);

private:
    AdsSdk& _sdk;
    const std::string _adUnitId;
    AdStatus _status = AdStatus::None;
    bool _destroyed = false;
};

} // namespace lr
