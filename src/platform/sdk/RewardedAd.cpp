/*
 * Reports a refused show as OnAdFailedToShow, capturing the reason by value so the callback does
 * not depend on the caller's string.
 */
#include "platform/sdk/RewardedAd.h"

namespace lr {

void RewardedAd::RefuseShow(const std::string& reason) {
    Answer(0, {}, [reason](const Ad& ad) {
        static_cast<const RewardedAd&>(ad).OnAdFailedToShow.Raise(ad, AdFailedToLoadEventArgs{reason});
    });
}

} // namespace lr
