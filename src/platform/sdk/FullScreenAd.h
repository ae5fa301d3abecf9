#pragma once

#include "platform/core/GameClock.h"
#include "platform/sdk/Ad.h"

#include <cstdint>
#include <string>

namespace lr {

// An ad that covers the whole screen once shown: a rewarded ad or an interstitial. Shown, it stays up for a
// countdown of five seconds, after which the close control appears; closing it raises closed. The game goes on
// underneath: showing an ad does not pause it. A shown ad is used up: it no longer reports loaded.
class FullScreenAd : public Ad {
public:
    static constexpr double kCountdownSeconds = 5.0; // real seconds, whatever the game's time scale
    static constexpr int kCountdownFrames = static_cast<int>(kCountdownSeconds / GameClock::kFrameSeconds + 0.5);

    bool IsLoaded() const { return status() == AdStatus::Loaded && !destroyed(); }
    // Puts the ad on screen if it is loaded and no other ad covers the screen; otherwise nothing is shown.
    void Show();

    // While on screen: the frame at which the countdown ends, and whether it has (the close control is shown).
    int64_t countdownEndFrame() const { return _countdownEndFrame; }
    bool countdownOver() const { return _countdownOver; }

protected:
    using Ad::Ad;

    // What the countdown's end brings on the service's thread (a rewarded ad's reward).
    virtual void RaiseCountdownOver() const {}
    // A show that cannot go ahead, and why: the ad is not loaded, or another covers the screen.
    virtual void RefuseShow(const std::string& /*reason*/) {}

private:
    friend class AdsSdk;
    // The service, when the close control is pressed.
    void Close();

    int64_t _countdownEndFrame = -1;
    bool _countdownOver = false;
};

} // namespace lr
