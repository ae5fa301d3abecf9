#pragma once

#include "platform/sdk/Ad.h"

namespace lr {

// A banner's size on a 540x960 reference screen. The smart banner spans the screen's width.
struct AdSize {
    float width = 0.0f; // reference pixels; 0 spans the screen
    float height = 0.0f;

    static AdSize SmartBanner() { return AdSize{0.0f, 80.0f}; }
};

enum class AdPosition { Top, Bottom };

// A strip ad at the top or bottom of the screen. Once loaded it is on screen, over the game, until the game lets go
// of it. A tap on it opens the advertiser's page (opening, then leaving the application); a second tap closes the
// page again (closed), and the banner stays.
class BannerView : public Ad {
public:
    AdSize size() const { return _size; }
    AdPosition position() const { return _position; }
    // On screen: loaded and not let go of.
    bool onScreen() const;

    AdEvent<const Ad&, const AdEventArgs&> OnAdLeavingApplication;

private:
    friend class AdsSdk;
    BannerView(AdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
        : Ad(sdk, std::move(adUnitId)), _size(size), _position(position) {}

    AdStatus StatusOnceFilled() const override { return AdStatus::Shown; }
    void ClearOwnEvents() override { OnAdLeavingApplication.Clear(); }
    // The service, when the player taps the banner.
    void Tap();

    const AdSize _size;
    const AdPosition _position;
};

} // namespace lr
