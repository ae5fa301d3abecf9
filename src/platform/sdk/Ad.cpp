/*
 * Runs an ad's loading and teardown. LoadAd takes the outcome from the AdsSdk at once, but Answer
 * delivers it as a later job, which passes the status change to the main thread and raises the
 * event itself. Destroy drops the handlers and has the SDK forget the ad.
 */
#include "platform/sdk/Ad.h"

#include "platform/sdk/AdWorker.h"
#include "platform/sdk/AdsSdk.h"

#include <utility>

namespace lr {

void Ad::LoadAd(const AdRequest&) {
    // A Failed ad is not in this list, so it can be loaded again.
    if (_destroyed || _status == AdStatus::Loading || _status == AdStatus::Showing || _status == AdStatus::Shown ||
        _status == AdStatus::Closed)
        return;
    _status = AdStatus::Loading;
    const AdsSdk::LoadAnswer answer = _sdk.AnswerLoad();
    if (answer.filled) {
        Answer(
            answer.frames,
            [](Ad& ad) {
                ad.SetStatus(ad.StatusOnceFilled());
                ad.sdk().ScreenChanged();
            },
            [](const Ad& ad) { ad.OnAdLoaded.Raise(ad, AdEventArgs{}); });
    } else {
        Answer(
            answer.frames, [](Ad& ad) { ad.SetStatus(AdStatus::Failed); },
            [message = answer.message](const Ad& ad) {
                ad.OnAdFailedToLoad.Raise(ad, AdFailedToLoadEventArgs{message});
            });
    }
}

void Ad::Destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    // A job already queued can still run after this; with the handlers cleared, its event reaches
    // none of them.
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdClosed.Clear();
    ClearOwnEvents();
    _sdk.Forget(*this);
}

// The ad must already be owned by a shared_ptr, or shared_from_this throws.
int64_t Ad::Answer(int framesAhead, std::function<void(Ad&)> apply, std::function<void(const Ad&)> raise) {
    // The job keeps the ad alive until it has run; the game may let go of it meanwhile.
    std::shared_ptr<Ad> self = shared_from_this();
    return _sdk.Deliver(framesAhead, [self, apply = std::move(apply), raise = std::move(raise)] {
        if (apply) {
            AdWorker::ToMainThread([self, apply] { apply(*self); });
        }
        if (raise)
            raise(*self);
    });
}

} // namespace lr
